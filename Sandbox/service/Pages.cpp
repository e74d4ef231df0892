#include "Common/Formats.h"
#include "Networker/models/Banner.h"
#include "Sandbox/base/Files.h"
#include "Sandbox/service/Service.h"

namespace vantorel::sandbox {
namespace {

constexpr qsizetype kPackageSize = 4 << 20;

struct Page {
    const char* pathStart;
    const char* title;
};

constexpr auto kPages = std::to_array<Page>({
    {"/drive/web/trash", "Trash"},
    {"/drive/web/item", "Item"},
    {"/drive/web/invitation", "Invitation"},
    {"/drive/web/shared-with-me", "Shared with me"},
    {"/drive/web/shared-by-me", "Shared by me"},
    {"/drive/web/action/", "File action"},
    {"/v2/personal-info-settings", "Personal information"},
    {"/settings/my", "My settings"},
    {"/whats-new", "What’s new"},
    {"/help/contact", "Contact us"},
    {"/help/sync-extension", "The sync extension"},
    {"/help", "Help"},
    {"/ja/use-guides/", "Help"},
});

QString row(const QString& name, const QString& value)
{
    return QString("<tr><td>%1</td><td>%2</td></tr>").arg(name.toHtmlEscaped(), value.toHtmlEscaped());
}

/// The language of a page, from the code of the application's language ("ko_KR") that it was asked for.
QString pageLanguage(const QString& code)
{
    static const QHash<QString, QString> languages{
        {"ko_KR", "ko"}, {"ja_JP", "ja"}, {"zh_CN", "zh-Hans"}, {"zh_TW", "zh-Hant"}};
    return languages.value(code, "en");
}

QString source(const QString& name)
{
    return QString::fromUtf8(contentsOf(":/pages/" + name + ".html"));
}

} // namespace

Answer Service::page(const Call& call)
{
    const QString user = call.session ? call.session->account.name.toHtmlEscaped() : "Not signed in";
    const auto render = [&](const QString& title, const QString& text, const QString& rows) {
        return Answer::html(source("page").arg(title, user, text, rows));
    };

    QString rows;
    if (call.path == "/") {
        if (!call.session)
            return render("My Drive", "Open this page from the application to see your files.", {});
        const Storage drive = driveOf(call.session->account);
        for (const QFileInfo& file : drive.files())
            rows += row(drive.pathOf(file), toHumanReadableQuotaWithLength(file.size(), 1));
        return render("My Drive",
                      rows.isEmpty() ? "Nothing has been uploaded yet." : "The service holds these files.",
                      rows);
    }

    const auto* known =
        std::ranges::find_if(kPages, [&](const Page& page) { return call.path.startsWith(page.pathStart); });
    if (known == kPages.end())
        throw Refusal(404, "NOT_FOUND", "The sandbox does not have this page");
    rows = row("Path", call.path);
    for (const auto& [name, value] : call.query.asKeyValueRange())
        rows += row(name, value);
    return render(known->title, "A real service has its own page here. The application asked for:", rows);
}

Answer Service::banners(const Call&)
{
    QList<BannerSection> sections;
    if (m_conditions.banner != "off") {
        // Nothing listens on port 1, so the page cannot load.
        const QString url = m_conditions.banner == "broken" ? "https://localhost:1/"
                                                            : address("/banner/" + m_conditions.banner);
        const Banner banner{
            .url = url, .slotId = "PDE", .revision = QString::number(m_conditions.bannerRevision)};
        sections.append({"S_BR", {banner}});
    }
    return Answer::json(QJsonObject{{"data", encode(sections)}});
}

Answer Service::bannerPage(const Call& call)
{
    return Answer::html(
        source("banner").arg(pageLanguage(call.query.value("language")), call.id.toHtmlEscaped()));
}

Answer Service::notices(const Call&)
{
    return Answer::json(encode(NoticeList{m_conditions.notices}));
}

Answer Service::package(const Call&)
{
    QByteArray content = packageContent();
    if (m_conditions.package == "damaged")
        content.back() = '!';
    else if (m_conditions.package == "truncated")
        content.chop(kPackageSize / 2);
    else if (m_conditions.package == "oversized")
        content += content;
    return {.body = content};
}

QByteArray Service::packageContent()
{
    return QByteArray("This stands in for a package, and cannot be installed.\n")
        .leftJustified(kPackageSize, '\n');
}

Answer Service::acknowledge(const Call&)
{
    return Answer::json(QJsonObject());
}

} // namespace vantorel::sandbox

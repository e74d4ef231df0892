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

/// A text that the sandbox writes into its notices, in English and the application's other languages.
struct NoticeText {
    const char* en;
    QHash<QString, QString> translations;
};

const auto& noticeTexts()
{
    static const QList<NoticeText> texts{
        {"Scheduled maintenance this Saturday",
         {{"ko", "이번 주 토요일 정기 점검 안내"},
          {"ja", "今週土曜日のメンテナンスのお知らせ"},
          {"zh-Hans", "本周六系统维护通知"},
          {"zh-Hant", "本週六系統維護通知"}}},
        {"The service will be unavailable on Saturday from 02:00 to 04:00.\n\nYou can go on working with the "
         "files "
         "on this computer. Your changes will be uploaded afterwards.",
         {{"ko",
           "토요일 02:00부터 04:00까지 서비스를 이용할 수 없습니다.\n\n이 컴퓨터의 파일로는 계속 작업할 수 "
           "있으며, 변경한 내용은 점검이 끝난 후 업로드됩니다."},
          {"ja",
           "土曜日の 02:00～04:00 はサービスをご利用いただけません。\n\nこのコンピューター上のファイルは"
           "引き続き編集できます。変更内容はメンテナンス終了後にアップロードされます。"},
          {"zh-Hans",
           "周六 02:00 至 04:00 服务将暂停使用。\n\n您仍可继续处理此电脑上的文件，所做的更改将在维护"
           "结束后上传。"},
          {"zh-Hant", "週六 02:00 至 04:00 將暫停服務。\n\n您仍可繼續處理這部電腦上的檔案，所做的變更將在維護"
                      "結束後上傳。"}}},
        {"Vantorel %1 is available",
         {{"ko", "Vantorel %1 출시"},
          {"ja", "Vantorel %1 を公開しました"},
          {"zh-Hans", "Vantorel %1 现已推出"},
          {"zh-Hant", "Vantorel %1 現已推出"}}},
        {"This version syncs large folders faster and starts sooner.",
         {{"ko", "이번 버전은 큰 폴더를 더 빠르게 동기화하고, 더 빨리 시작됩니다."},
          {"ja", "このバージョンでは、大きなフォルダーの同期と起動が速くなりました。"},
          {"zh-Hans", "此版本可更快地同步大型文件夹，启动也更迅速。"},
          {"zh-Hant", "此版本能更快同步大型資料夾，啟動也更迅速。"}}},
    };
    return texts;
}

/// A text of the sandbox's own in that language; any other text, such as a title that was given, as it is.
QString translated(const QString& text, const QString& language)
{
    for (const NoticeText& known : noticeTexts()) {
        const QStringList ends = QString(known.en).split("%1");
        const bool hasArgument = ends.size() == 2;
        const bool isMatch = hasArgument ? text.startsWith(ends.first()) && text.endsWith(ends.last())
                                               && text.size() > ends.first().size() + ends.last().size()
                                         : text == known.en;
        if (!isMatch || !known.translations.contains(language))
            continue;
        const QString translation = known.translations.value(language);
        return hasArgument ? translation.arg(text.mid(ends.first().size(),
                                                      text.size() - ends.first().size() - ends.last().size()))
                           : translation;
    }
    return text;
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

Answer Service::notices(const Call& call)
{
    const QString language = pageLanguage(call.query.value("language"));
    QList<NoticeItem> notices = m_conditions.notices;
    for (NoticeItem& notice : notices) {
        notice.title = translated(notice.title, language);
        notice.body = translated(notice.body, language);
    }
    return Answer::json(encode(NoticeList{notices}));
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

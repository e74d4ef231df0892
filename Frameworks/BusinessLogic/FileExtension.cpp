#include "BusinessLogic/FileExtension.h"

#include <array>

namespace vantorel {
namespace {

struct FileType {
    const char* imgName;
    const char* extensions;
};

constexpr std::array kFileTypes{
    FileType{"file_document", " doc docx odt rtf hwp hwpx "},
    FileType{"file_spreadsheet", " xls xlsx xlsm ods csv tsv "},
    FileType{"file_presentation", " ppt pptx odp "},
    FileType{"file_pdf", " pdf "},
    FileType{"file_text", " txt md log rst "},
    FileType{"file_image", " png jpg jpeg gif bmp webp svg tif tiff heic "},
    FileType{"file_video", " mp4 mkv mov avi webm wmv "},
    FileType{"file_audio", " mp3 wav flac ogg m4a aac opus "},
    FileType{"file_archive", " zip tar gz tgz bz2 xz zst 7z rar "},
    FileType{"file_code", " c cpp h java py js ts go rs sh html css json xml yml yaml sql "},
};

} // namespace

QString FileExtension::imgName() const
{
    if (ext == "FOLDER")
        return "file_folder";
    const QString word = ' ' + ext.toLower() + ' ';
    const auto type = std::ranges::find_if(
        kFileTypes, [&](const FileType& each) { return QLatin1StringView(each.extensions).contains(word); });
    return type == kFileTypes.end() ? "file_other" : type->imgName;
}

} // namespace vantorel

#pragma once

#include <QWidget>

namespace vantorel {

class DownloadViewModel;

/// The current tab's files beneath their column titles and the select-all box. A click or Space checks a
/// row. Only the rows in view cost anything.
class DownloadedFileList : public QWidget {
public:
    explicit DownloadedFileList(DownloadViewModel& viewModel);
};

} // namespace vantorel

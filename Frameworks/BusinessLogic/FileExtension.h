#pragma once

#include <QString>

namespace vantorel {

/// The kind of a file, by its name's extension or the word "FOLDER".
struct FileExtension {
    QString ext;

    /// The name of its icon.
    QString imgName() const;
};

} // namespace vantorel

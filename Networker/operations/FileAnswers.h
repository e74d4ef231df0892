#pragma once

#include "Networker/models/File.h"
#include "Networker/operations/Answers.h"

// How the answers about a file's place and its changed folders are read, apart from their requests, so that
// every reader of them reads them alike.

namespace vantorel {

/// The steps from the drive's root down to the file.
inline QList<FilePath> pathHierarchyIn(const QJsonObject& body)
{
    const QString key = "path-hierarchy";
    // Every member of a step must be a text, even one that we do not read.
    valueIn<QList<QMap<QString, QString>>>(body, key);
    return listIn<FilePath>(body, key);
}

inline QList<ModifiedFolder> updateListIn(const QJsonObject& body)
{
    return listIn<ModifiedFolder>(body, "modifiedFolders");
}

} // namespace vantorel

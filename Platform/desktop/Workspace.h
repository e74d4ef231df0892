#pragma once

#include "Platform/system/Subject.h"

#include <QString>
#include <QUrl>

/// Hands things to the user's other programs. Nothing here waits for them.
namespace vantorel::Workspace {

/// Opens the browser. Anything but an http or https address is refused, with false.
bool openWebAddress(const QUrl& address);

/// Opens the browser on an address that no other user may read, such as one that carries a code to sign in
/// with. Command lines are public, so the browser is handed a page that only this user can read, which
/// sends it on to the address and is removed two minutes later. False where `openWebAddress` refuses, or
/// if the page cannot be made.
bool openPrivateWebAddress(const QUrl& address);

/// Removes the pages of `openPrivateWebAddress`, those of an earlier run too. A page's code is valid for a
/// while, and the timer that removes the page does not outlive the program.
void removeForwardingPages();

/// Opens a file with its program, or a folder with the file manager. False if it does not exist.
bool openFile(const QString& path);

/// Shows the item selected in the file manager or, where that cannot be done, opens the folder around it.
void reveal(const QString& path);

/// From here on, addresses and files go to the desktop's opener, and its answer is awaited for a while, so
/// that an address that nothing could open is known. Without it, and for a scheme whose handler is set
/// later, the toolkit hands them over and never learns how it went.
void watchOpener();

/// Sent when the desktop could not open a web address or the page of `openPrivateWebAddress`, with the
/// reason, which names neither.
Subject<QString>& cannotOpenWebAddress();

/// Sent when one of the above asks another program to show something.
Subject<>& handedOver();

void copyToClipboard(const QString& text);

} // namespace vantorel::Workspace

// Every message box, file dialog and modal dialog of the program goes through
// one function each. A test installs a handler that answers in place of a
// person; without a handler the real Qt dialog runs.
#pragma once

#include "AfxDefs.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;
class CDialog;

namespace platform {

struct MessageBoxRequest {
    QWidget* owner = nullptr;
    QString text;
    QString caption;
    UINT nType = MB_OK; // buttons and icon
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Shows the box and returns the button pressed (IDOK, IDCANCEL, IDYES, IDNO).
int ShowMessageBox(const MessageBoxRequest& request);
// Installs a handler; returns the one it replaces.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

struct FileDialogRequest {
    bool bOpen = true; // Open, or Save As
    QWidget* owner = nullptr;
    QString title;
    QString fileName;      // proposed name (Save As)
    QStringList filters;   // "贮槽 文件 (*.chc)", then the all-files entry
    QString defaultSuffix; // without the dot, appended to a saved name without one
    bool bOverwritePrompt = true; // Save As: choosing an existing file asks first
};

using FileDialogHandler = std::function<std::optional<QString>(const FileDialogRequest&)>;

// A filter string of pairs "name|patterns|...|" (patterns separated by ";",
// the list ended by "||") as the dialog's name filters, in the same order:
// "TXT File(*.TXT)|*.TXT|All Files(*.*)|*.*||" gives "TXT File(*.TXT) (*.TXT
// *.txt)" and "All Files(*.*) (*)". Patterns match names without regard to
// case, as they do where such strings come from, and "*.*" matches every name.
QStringList NameFiltersFromFilterString(const QString& filter);

// The chosen path, or nothing when the user cancelled.
std::optional<QString> GetFileName(const FileDialogRequest& request);
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

// Modal dialogs (CDialog::DoModal): the handler receives the dialog after its
// controls are built and initialised, and returns the result in place of the
// user.
using ModalDialogHandler = std::function<int(CDialog&)>;
ModalDialogHandler SetModalDialogHandler(ModalDialogHandler handler);
const ModalDialogHandler& CurrentModalDialogHandler();

} // namespace platform

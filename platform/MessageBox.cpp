/*
 * Routes message boxes, file dialogs and modal dialogs through replaceable handlers, each held in
 * a function-local static that comes into being on first use. ShowMessageBox and GetFileName call
 * the installed handler when one is set and otherwise run the real Qt dialog; the modal handler is
 * only stored here and read back by its callers. Each Set function returns the handler it
 * replaces, so a caller can put the previous one back afterwards.
 */
#include "MessageBox.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform {
namespace {

MessageBoxHandler& BoxHandler()
{
    static MessageBoxHandler handler;
    return handler;
}

FileDialogHandler& FileHandler()
{
    static FileDialogHandler handler;
    return handler;
}

ModalDialogHandler& ModalHandler()
{
    static ModalDialogHandler handler;
    return handler;
}

// Only the icon bits of nType are compared; an unknown value gives a box with no icon.
QMessageBox::Icon IconOf(UINT nType)
{
    switch (nType & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// Any button type other than OK/Cancel or Yes/No gets a single OK button. The first button becomes
// the default and the last the escape button, so for MB_YESNO pressing Escape answers IDNO.
int RunMessageBox(const MessageBoxRequest& r)
{
    QMessageBox box(IconOf(r.nType), r.caption, r.text, QMessageBox::NoButton, r.owner);
    struct Button {
        const char* text;
        QMessageBox::ButtonRole role;
        int result;
    };
    std::vector<Button> buttons;
    switch (r.nType & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = {{"确定", QMessageBox::AcceptRole, IDOK}, {"取消", QMessageBox::RejectRole, IDCANCEL}}; break;
    case MB_YESNO: buttons = {{"是(&Y)", QMessageBox::YesRole, IDYES}, {"否(&N)", QMessageBox::NoRole, IDNO}}; break;
    default: buttons = {{"确定", QMessageBox::AcceptRole, IDOK}}; break;
    }
    std::vector<std::pair<QAbstractButton*, int>> results;
    for (const Button& b : buttons)
        results.emplace_back(box.addButton(QString::fromUtf8(b.text), b.role), b.result);
    box.setDefaultButton(static_cast<QPushButton*>(results.front().first));
    box.setEscapeButton(results.back().first);
    box.exec();
    // Returns the result paired with the clicked button; when none matches, the last button's
    // result is returned, e.g. IDCANCEL for MB_OKCANCEL.
    for (const auto& [button, result] : results)
        if (box.clickedButton() == button)
            return result;
    return results.back().second;
}

} // namespace

int ShowMessageBox(const MessageBoxRequest& request)
{
    // An empty std::function tests false, so the real box runs until a handler is installed.
    if (BoxHandler())
        return BoxHandler()(request);
    return RunMessageBox(request);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    return std::exchange(BoxHandler(), std::move(handler));
}

// Reads the parts as name/pattern pairs. For "A|*.TXT|All|*.*||" the split gives A, *.TXT, All,
// *.*, "", "": pair 0 gives "A (*.TXT *.txt)", pair 2 gives "All (*)", and at index 4 the empty
// name stops the loop. The contains check drops the repeat when a pattern is already lower case.
QStringList NameFiltersFromFilterString(const QString& filter)
{
    QStringList filters;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // The i + 1 bound keeps a final name that has no pattern part after it from being read.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break; // the "||" at the end
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString trimmed = pattern.trimmed();
            QStringList variants;
            if (trimmed == QLatin1String("*.*"))
                variants << QStringLiteral("*");
            else
                variants << trimmed << trimmed.toLower();
            for (const QString& p : variants)
                if (!patterns.contains(p))
                    patterns << p;
        }
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
    }
    return filters;
}

std::optional<QString> GetFileName(const FileDialogRequest& request)
{
    if (FileHandler())
        return FileHandler()(request);
    QFileDialog dialog(request.owner, request.title);
    dialog.setAcceptMode(request.bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(request.bOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(request.filters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // The request's flag is inverted, because Qt's option suppresses the prompt rather than asking
    // for it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.bOverwritePrompt);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // Cancelling, or accepting with nothing selected, gives nullopt; otherwise only the first
    // selected path is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler)
{
    return std::exchange(FileHandler(), std::move(handler));
}

ModalDialogHandler SetModalDialogHandler(ModalDialogHandler handler)
{
    return std::exchange(ModalHandler(), std::move(handler));
}

const ModalDialogHandler& CurrentModalDialogHandler()
{
    return ModalHandler();
}

} // namespace platform

/*
 * Shows Qt's file dialog in Italian and returns the chosen path, or an empty string on cancel. The
 * three QtFileDialogs methods share run(), which sets up mode, filters, labels and start folder,
 * then loops while a save over an existing file is refused. qtFilter translates the program's
 * filter text for it, and ItalianFileList rewrites the list's headings and cells.
 * ScriptedFileDialogs answers from a queue instead, without opening a window.
 */
#include "platform/os/file_dialogs.h"

#include "platform/os/message_box.h"
#include "platform/os/qt_windows.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <stdexcept>

namespace os {

namespace {

QStringList split(const std::string& s, char sep) {
    return QString::fromStdString(s).split(QLatin1Char(sep));
}

// The patterns in every letter case the files may have ("*.Dwt" also finds "x.DWT").
QString patternsAnyCase(const QString& patterns) {
    // Duplicates are dropped: "*.Dwt" gives "*.Dwt *.dwt *.DWT", while "*.dwt" gives only "*.dwt
    // *.DWT".
    QStringList out;
    for (const QString& p : patterns.split(QRegularExpression("[; ]+"), Qt::SkipEmptyParts))
        for (const QString& v : {p, p.toLower(), p.toUpper()})
            if (!out.contains(v)) out << v;
    return out.join(' ');
}

// Qt's file list in Italian: column titles, kinds and sizes.
class ItalianFileList : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        static const char* const titles[] = {"Nome", "Dim.", "Tipo", "Modificato"};
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
            return QString::fromUtf8(titles[section]);
        return QIdentityProxyModel::headerData(section, o, role);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const auto* fs = qobject_cast<const QFileSystemModel*>(sourceModel());
        // The name column and roles other than the displayed text pass through, so the icons stay
        // Qt's own.
        if (!fs || role != Qt::DisplayRole || index.column() < 1)
            return QIdentityProxyModel::data(index, role);
        // QFileSystemModel accepts only its own indexes, so the proxy's index is mapped back
        // first.
        const QModelIndex s = mapToSource(index);
        if (index.column() == 3) return fs->lastModified(s).toString("dd/MM/yy HH:mm");
        if (fs->isDir(s)) return index.column() == 2 ? QString("Cartella") : QString();
        if (index.column() == 2) {
            const QString ext = fs->fileInfo(s).suffix().toUpper();
            return ext.isEmpty() ? QString("File") : "File " + ext;
        }
        return sizeText(fs->size(s));
    }

private:
    static QString sizeText(qint64 n) {
        if (n < 1024) return QString::number(n) + " byte";
        const char* units[] = {"KB", "MB", "GB", "TB"};
        double v = double(n);
        // Starts below the first unit because n is at least 1024 here and the loop runs at least
        // once: 1536 becomes 1.5 with u = 0, shown as 1,5 KB under an Italian locale. The bound on
        // u keeps anything larger in TB.
        int u = -1;
        while (v >= 1024 && u < 3) {
            v /= 1024;
            ++u;
        }
        return QLocale().toString(v, 'f', 1) + " " + units[u];
    }
};

std::string run(FileDialogKind kind, const FileDialogRequest& r) {
    QFileDialog d(widgetOf(r.owner), QString::fromStdString(r.title));
    // The proxy model works only in Qt's own dialog, not in the desktop's native one.
    d.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog is the model's parent and deletes it.
    d.setProxyModel(new ItalianFileList(&d));
    // Above the program's topmost pages, which would otherwise hide it.
    d.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (kind == FileDialogKind::Folder) {
        d.setFileMode(QFileDialog::Directory);
        d.setOption(QFileDialog::ShowDirsOnly);
    } else {
        d.setOption(QFileDialog::HideNameFilterDetails);
        const QString filters = QString::fromStdString(qtFilter(r.filter));
        // With no filter given, Qt's default of all files stays.
        if (!filters.isEmpty()) d.setNameFilters(filters.split(";;"));
        d.setDefaultSuffix(QString::fromStdString(r.defaultExtension));
        if (kind == FileDialogKind::Open) {
            d.setAcceptMode(QFileDialog::AcceptOpen);
            d.setFileMode(r.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        } else {
            d.setAcceptMode(QFileDialog::AcceptSave);
            d.setFileMode(QFileDialog::AnyFile);
            // Qt's own question would be in English: the program asks its own.
            d.setOption(QFileDialog::DontConfirmOverwrite);
        }
    }
    // Last: choosing the mode puts Qt's own button texts back.
    d.setLabelText(QFileDialog::LookIn, "Cerca in:");
    d.setLabelText(QFileDialog::FileName,
                   kind == FileDialogKind::Folder ? "Cartella:" : "Nome file:");
    d.setLabelText(QFileDialog::FileType, "Tipo file:");
    d.setLabelText(QFileDialog::Reject, "Annulla");
    d.setLabelText(QFileDialog::Accept, kind == FileDialogKind::Open   ? "Apri"
                                        : kind == FileDialogKind::Save ? "Salva"
                                                                       : "Seleziona");
    // A folder is opened as it is; the path of a file opens its parent, so /home/u/a.dwt starts in
    // /home/u even if a.dwt is missing. An empty path is excluded because its dir() would be the
    // current directory.
    const QFileInfo start(QString::fromStdString(r.initialFolder));
    if (start.isDir())
        d.setDirectory(start.absoluteFilePath());
    else if (!r.initialFolder.empty() && start.dir().exists())
        d.setDirectory(start.absolutePath());
    // Comes after the folder is set, because a bare name is looked up in the dialog's current
    // folder.
    if (!r.fileName.empty()) d.selectFile(QString::fromStdString(r.fileName));

    // The same dialog is shown again after a refused overwrite, so it keeps its state. Open,
    // Folder and a Save without confirmOverwrite leave on the first pass.
    for (;;) {
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
        const QString chosen = d.selectedFiles().first();
        if (kind != FileDialogKind::Save || !r.confirmOverwrite || !QFileInfo::exists(chosen))
            return chosen.toStdString();
        const int a = messageBox().show(
            "Il file \"" + chosen.toStdString() + "\" esiste già.\r\rSostituirlo?",
            mb::YesNo | mb::Exclamation | mb::DefaultButton2 | mb::SystemModal, " Richiesta");
        if (a == mb::Yes) return chosen.toStdString();
    }
}

} // namespace

std::string qtFilter(const std::string& programFilter) {
    if (programFilter.empty()) return {};
    const QStringList parts = split(programFilter, '|');
    QStringList out;
    // Descriptions sit at even positions and patterns at odd ones: "A (*.a)|*.a|B" gives "A (*.a)
    // (*.a *.A);;B (*)", the last description getting "*" for want of a pattern.
    for (int i = 0; i < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString patterns = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString("*");
        // The last group in brackets is what Qt filters by, and what it hides from view.
        out << description + " (" + patternsAnyCase(patterns) + ")";
    }
    return out.join(";;").toStdString();
}

std::string QtFileDialogs::openFile(const FileDialogRequest& r) {
    return run(FileDialogKind::Open, r);
}

std::string QtFileDialogs::saveFile(const FileDialogRequest& r) {
    return run(FileDialogKind::Save, r);
}

std::string QtFileDialogs::chooseFolder(const FileDialogRequest& r) {
    return run(FileDialogKind::Folder, r);
}

std::string ScriptedFileDialogs::next(FileDialogKind kind, const FileDialogRequest& r) {
    // Recorded before the check, so asked() also lists a request that had no answer.
    asked_.push_back({kind, r});
    if (answers_.empty()) throw std::logic_error("file dialog with no scripted answer: " + r.title);
    std::string a = std::move(answers_.front());
    answers_.pop_front();
    return a;
}

FileDialogs& fileDialogs() {
    return currentService<FileDialogs, QtFileDialogs>();
}

} // namespace os

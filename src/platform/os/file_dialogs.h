// The open, save and folder dialogs the program shows, with its own titles,
// filters, default extensions and start folders. The Qt implementation shows
// Qt's own dialog with Italian labels, above the program's topmost windows;
// tests install ScriptedFileDialogs, which records what was asked and answers
// from a script (a chosen path, or Annulla).
#pragma once

#include "platform/os/service.h"
#include "platform/os/windows.h"

#include <deque>
#include <string>
#include <vector>

namespace os {

struct FileDialogRequest {
    std::string title;
    // The program's form: "Description (*.x)|*.x|Other (*.y)|*.y".
    std::string filter;
    // Added to a name chosen without an extension ("Dwt", "anu").
    std::string defaultExtension;
    std::string initialFolder;    // native; a file's path starts in its folder
    std::string fileName;         // proposed name (save) or preselected file (open)
    bool fileMustExist = true;    // open: only an existing file can be chosen
    bool confirmOverwrite = true; // save: asks before replacing a file
    WindowHandle owner = 0;
};

enum class FileDialogKind { Open, Save, Folder };

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The native path chosen; "" when the user chose Annulla.
    virtual std::string openFile(const FileDialogRequest& r) = 0;
    virtual std::string saveFile(const FileDialogRequest& r) = 0;
    // Uses title, initialFolder and owner.
    virtual std::string chooseFolder(const FileDialogRequest& r) = 0;
};

class QtFileDialogs : public FileDialogs {
public:
    std::string openFile(const FileDialogRequest& r) override;
    std::string saveFile(const FileDialogRequest& r) override;
    std::string chooseFolder(const FileDialogRequest& r) override;
};

// "A (*.a)|*.a|B|*.b" -> "A (*.a);;B (*.b)": the filter as Qt's dialogs take it.
std::string qtFilter(const std::string& programFilter);

// A dialog asked with nothing scripted is a fault of the test (std::logic_error).
class ScriptedFileDialogs : public FileDialogs {
public:
    struct Asked {
        FileDialogKind kind;
        FileDialogRequest request;
    };
    ScriptedFileDialogs& choose(const std::string& nativePath) {
        answers_.push_back(nativePath);
        return *this;
    }
    ScriptedFileDialogs& cancel() { return choose({}); }

    std::string openFile(const FileDialogRequest& r) override {
        return next(FileDialogKind::Open, r);
    }
    std::string saveFile(const FileDialogRequest& r) override {
        return next(FileDialogKind::Save, r);
    }
    std::string chooseFolder(const FileDialogRequest& r) override {
        return next(FileDialogKind::Folder, r);
    }

    const std::vector<Asked>& asked() const { return asked_; }
    std::size_t remaining() const { return answers_.size(); }

private:
    std::string next(FileDialogKind kind, const FileDialogRequest& r);
    std::deque<std::string> answers_;
    std::vector<Asked> asked_;
};

// The dialogs in use: QtFileDialogs unless others were installed.
FileDialogs& fileDialogs();
using ScopedFileDialogs = ScopedService<FileDialogs>;

} // namespace os

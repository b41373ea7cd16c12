// A Word document made from one of our templates (.dotx): placeholders
// replaced in the text, tables filled cell by cell from a bookmark as typing in
// Word fills them, and the result written as a document (.docx). The template's
// XML is edited directly; every other part of the package is copied as it is.
#pragma once

#include "platform/office/zip_parts.h"

#include <memory>
#include <string>
#include <vector>

namespace pugi {
class xml_document;
}

namespace office {

class WordTemplate {
public:
    // Throws OfficeError: kFileNotFound for a missing or unreadable file,
    // kInvalidCall for a package without a readable main document.
    static WordTemplate open(const std::string& nativePath);

    WordTemplate(WordTemplate&&) noexcept;
    WordTemplate& operator=(WordTemplate&&) noexcept;
    ~WordTemplate();

    // Replaces every occurrence that lies inside one text run; how many there were.
    int replaceAll(const std::string& find, const std::string& replacement);

    // Writes the texts into the table cells from the bookmark's cell on, in
    // reading order (to the row's end, then the next row's first cell); past the
    // table's last cell a row like the last one, emptied, is added for each row
    // still needed. Throws OfficeError (kInvalidCall) when the bookmark is
    // missing or lies outside a table.
    void fillFromBookmark(const std::string& bookmark, const std::vector<std::string>& texts);

    // The package as a Word document: the main part's type becomes a
    // document's. Written atomically; throws OfficeError (kFileAccess).
    void saveDocx(const std::string& nativePath) const;

    // The main part's XML as it stands (for readers of our own documents).
    std::string documentXml() const;

private:
    WordTemplate();
    std::vector<Part> parts_;
    std::size_t main_ = 0; // index of word/document.xml in parts_
    std::unique_ptr<pugi::xml_document> xml_;
};

} // namespace office

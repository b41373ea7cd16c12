/*
 * Edits a Word template in memory and writes it out as a document. open reads the package's parts
 * and parses the main one into an XML tree, on which replaceAll and fillFromBookmark then work.
 * The stored parts keep the content they were read with; saveDocx puts the edited tree into a copy
 * of them. The helpers before the class code walk table cells and rewrite their paragraphs.
 */
#include "platform/office/word_template.h"

#include "platform/office/office_error.h"
#include "platform/os/files.h"

#include <pugixml.hpp>

#include <sstream>

namespace office {

namespace {

constexpr const char* kMainPart = "word/document.xml";
constexpr const char* kTypeTemplate =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";
constexpr const char* kTypeDocument =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";

// Whitespace-only text (a blank between two words in its own run) must survive.
constexpr unsigned kParse = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata;

// The search starts at n itself and climbs; past the root the node is null and so is the result.
pugi::xml_node ancestor(pugi::xml_node n, const char* name) {
    for (; n; n = n.parent())
        if (std::string(n.name()) == name) return n;
    return {};
}

bool isCell(pugi::xml_node n) {
    return std::string(n.name()) == "w:tc";
}
bool isRow(pugi::xml_node n) {
    return std::string(n.name()) == "w:tr";
}

// Looks right along the row, then through the later rows of the same table, passing over rows
// without cells. A null node means the table has ended.
pugi::xml_node nextCell(pugi::xml_node cell) {
    for (pugi::xml_node c = cell.next_sibling(); c; c = c.next_sibling())
        if (isCell(c)) return c;
    for (pugi::xml_node r = cell.parent().next_sibling(); r; r = r.next_sibling())
        if (isRow(r))
            for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling())
                if (isCell(c)) return c;
    return {};
}

// A copy of the row after it, with no text and no bookmark (names stay unique).
pugi::xml_node addEmptyRow(pugi::xml_node row) {
    pugi::xml_node newRow = row.parent().insert_copy_after(row, row);
    for (pugi::xml_node c = newRow.first_child(); c; c = c.next_sibling()) {
        if (!isCell(c)) continue;
        bool first = true;
        for (pugi::xml_node p = c.child("w:p"); p;) {
            // The next sibling is fetched first, because removing a paragraph invalidates its
            // node.
            pugi::xml_node next = p.next_sibling("w:p");
            if (first) {
                for (pugi::xml_node k = p.first_child(); k;) {
                    pugi::xml_node succ = k.next_sibling();
                    // The paragraph properties stay, so the new row keeps the alignment and style
                    // of the one it was copied from.
                    if (std::string(k.name()) != "w:pPr") p.remove_child(k);
                    k = succ;
                }
                first = false;
            } else {
                c.remove_child(p);
            }
            p = next;
        }
    }
    return newRow;
}

// The cell's text becomes `text`: one run in its first paragraph, with the
// paragraph mark's character format; bookmarks stay where they are.
void setCellText(pugi::xml_node cell, const std::string& text) {
    pugi::xml_node p = cell.child("w:p");
    // A table cell must contain at least one paragraph.
    if (!p) p = cell.append_child("w:p");
    for (pugi::xml_node other = p.next_sibling("w:p"); other;) {
        pugi::xml_node next = other.next_sibling("w:p");
        cell.remove_child(other);
        other = next;
    }
    for (pugi::xml_node k = p.first_child(); k;) {
        pugi::xml_node succ = k.next_sibling();
        const std::string n = k.name();
        if (n != "w:pPr" && n != "w:bookmarkStart" && n != "w:bookmarkEnd") p.remove_child(k);
        k = succ;
    }
    pugi::xml_node r = p.append_child("w:r");
    // The run's properties have to come before its text, so they are copied in first.
    if (pugi::xml_node runFormat = p.child("w:pPr").child("w:rPr")) r.append_copy(runFormat);
    pugi::xml_node t = r.append_child("w:t");
    // Without this attribute Word drops blanks at either end of the text.
    t.append_attribute("xml:space") = "preserve";
    t.text().set(text.c_str());
}

} // namespace

// The header only declares pugi::xml_document, so the members that create, move or destroy it are
// defined here, where the type is complete.
WordTemplate::WordTemplate() : xml_(std::make_unique<pugi::xml_document>()) {}
WordTemplate::WordTemplate(WordTemplate&&) noexcept = default;
WordTemplate& WordTemplate::operator=(WordTemplate&&) noexcept = default;
WordTemplate::~WordTemplate() = default;

WordTemplate WordTemplate::open(const std::string& nativePath) {
    if (!os::isReadableFile(nativePath))
        throw OfficeError(kFileNotFound, "Modello non trovato: " + nativePath);
    WordTemplate w;
    w.parts_ = readZip(nativePath);
    bool found = false;
    for (std::size_t i = 0; i < w.parts_.size(); ++i)
        if (w.parts_[i].name == kMainPart) {
            w.main_ = i;
            found = true;
        }
    const auto& xmlText = found ? w.parts_[w.main_].content : std::string();
    // The order matters: the tree is queried for a body only after the part was found and parsed.
    if (!found ||
        !w.xml_->load_buffer(xmlText.data(), xmlText.size(), kParse, pugi::encoding_utf8) ||
        !w.xml_->child("w:document").child("w:body"))
        throw OfficeError(kInvalidCall, "Il modello " + nativePath + " non contiene un documento");
    return w;
}

int WordTemplate::replaceAll(const std::string& find, const std::string& replacement) {
    if (find.empty()) return 0;
    int n = 0;
    for (pugi::xpath_node x : xml_->select_nodes("//w:t")) {
        pugi::xml_node t = x.node();
        std::string s = t.text().get();
        bool changed = false;
        // The search resumes after the inserted text, so a replacement that contains the sought
        // text cannot loop: "a" to "aa" turns "a" into "aa" and counts 1.
        for (std::size_t p = s.find(find); p != std::string::npos;
             p = s.find(find, p + replacement.size())) {
            s.replace(p, find.size(), replacement);
            ++n;
            changed = true;
        }
        if (!changed) continue;
        t.text().set(s.c_str());
        // The replacement may put a blank at the edge of the run.
        if (!t.attribute("xml:space")) t.append_attribute("xml:space") = "preserve";
    }
    return n;
}

void WordTemplate::fillFromBookmark(const std::string& bookmark,
                                    const std::vector<std::string>& texts) {
    const std::string query = "//w:bookmarkStart[@w:name='" + bookmark + "']";
    pugi::xml_node mark = xml_->select_node(query.c_str()).node();
    if (!mark) throw OfficeError(kInvalidCall, "Segnalibro mancante nel modello: " + bookmark);
    // With nested tables this is the innermost cell around the bookmark.
    pugi::xml_node cell = ancestor(mark, "w:tc");
    if (!cell)
        throw OfficeError(kInvalidCall, "Il segnalibro " + bookmark + " non è in una tabella");
    // The first text goes into the bookmark's own cell. With three cells per row, the bookmark in
    // the second cell of the last row and five texts, two finish that row and three fill an added
    // one.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) {
            pugi::xml_node next = nextCell(cell);
            if (!next) {
                // nextCell found nothing, so this cell's row is the last with cells, and its copy
                // continues the table.
                pugi::xml_node row = cell.parent();
                next = addEmptyRow(row).child("w:tc");
            }
            cell = next;
        }
        setCellText(cell, texts[i]);
    }
}

std::string WordTemplate::documentXml() const {
    std::ostringstream out;
    // Raw format adds no indentation or line breaks between nodes.
    xml_->save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

void WordTemplate::saveDocx(const std::string& nativePath) const {
    // Working on a copy keeps the object unchanged, so it can be edited further and saved again.
    std::vector<Part> parts = parts_;
    parts[main_].content = documentXml();
    for (Part& p : parts) {
        if (p.name != "[Content_Types].xml") continue;
        // The document type does not contain the template type, so each pass removes one match and
        // the loop ends.
        for (std::size_t k = p.content.find(kTypeTemplate); k != std::string::npos;
             k = p.content.find(kTypeTemplate))
            p.content.replace(k, std::string(kTypeTemplate).size(), kTypeDocument);
    }
    const os::FileResult r = os::writeFileAtomically(nativePath, writeZip(parts));
    if (!r) throw OfficeError(kFileAccess, "Impossibile salvare " + nativePath + ": " + r.error);
}

} // namespace office

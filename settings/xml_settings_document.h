#pragma once
// One small XML settings file through the system's DOM document: load it,
// select an element by an absolute path such as "/Config/LargeIcon", read or
// write one attribute, save it back. Never fails loudly: a file that did not
// load makes every later read leave its value empty and every write and save
// do nothing, so callers simply fall back to their defaults.
//
// Settings files are plain elements and attributes. A document with a
// document type declaration is refused as if it were not well-formed: through
// one a file can name other files or URLs for the parser to fetch, or declare
// entities that expand beyond any memory.

#include <windows.h>

#include <msxml.h>

#include <string>
#include <string_view>

#include "framework/com_ptr.h"
#include "framework/com_values.h"

class XmlSettingsDocument {
public:
    XmlSettingsDocument() = default;
    // Loads the file; whether that worked shows in IsLoaded().
    explicit XmlSettingsDocument(const std::string& path) { Load(path); }

    // Replaces whatever was held by the file at `path` (ANSI). True on success;
    // false also for a document with a document type declaration and for a
    // file larger than settings ever are.
    bool Load(const std::string& path);
    bool IsLoaded() const { return !filePath_.empty(); }

    // The first element the expression selects; empty when there is no
    // document or no match. Names compare case-sensitively.
    ComPtr<IXMLDOMNode> SelectNode(const std::string& expression) const;
    // Stores the attribute's value (a text) in `value` when the file is loaded,
    // the node exists and has the attribute; otherwise `value` is untouched.
    // Returns the DOM's status, or S_FALSE when nothing was asked of it.
    HRESULT GetAttribute(IXMLDOMNode* node, const std::string& name, UniqueVariant& value) const;
    // The attribute of the element the expression selects, as text, as a
    // single-precision number or as a 32-bit integer (numbers in the user's
    // locale); "" or 0 when the file, the element or the attribute is
    // missing, or the text is no number.
    std::string ReadText(const std::string& expression, const std::string& name) const;
    float ReadSingle(const std::string& expression, const std::string& name) const;
    long ReadInteger(const std::string& expression, const std::string& name) const;
    // Sets (or adds) the attribute of the selected element. Returns the DOM's
    // status, or S_FALSE when nothing was done.
    HRESULT SetAttribute(const std::string& expression, const std::string& name,
                         const std::string& value);
    // Sets (or adds) the attribute of the root element's child element of
    // that name, adding the element at the root's end when there is none.
    // Returns the DOM's status, or S_FALSE when nothing is loaded.
    HRESULT SetChildAttribute(const std::string& element, const std::string& name,
                              const std::string& value);
    // Writes the document back over the file it was loaded from, all at once:
    // the file holds either its old content or the whole new one, never a
    // part. True when the file was rewritten. Nothing is written when nothing
    // is loaded, when the file has gone or is read-only since, or when the
    // new content cannot be written completely; the file is then left as it
    // was and no temporary file stays behind.
    bool Save();

private:
    ComPtr<IXMLDOMDocument> document_;
    // Path of the last successful load; empty doubles as "not loaded".
    std::string filePath_;
};

// A new DOM document from the system's XML component; empty when the
// component is missing.
ComPtr<IXMLDOMDocument> CreateXmlDocument();

// Whether the bytes of an XML file hold a document type declaration, in any
// encoding the system's parser reads without help (single-byte, UTF-8,
// UTF-16, UTF-32). Errs towards yes: the declaration's text inside a comment
// also counts.
bool DeclaresDocumentType(std::string_view bytes);

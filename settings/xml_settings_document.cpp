#include "settings/xml_settings_document.h"

#include <utility>

#include "framework/unique_handle.h"

// IXMLDOMDocument2, for its properties. <msxml.h> does not declare it, and
// <msxml2.h>, which does, cannot be used beside <msxml.h> and renames
// CLSID_DOMDocument to a class no MinGW library defines. Declared outside the
// unnamed namespace: there the compiler would see that nothing in this file
// implements it and turn every call into a call to nothing.
struct DomDocumentWithProperties : IXMLDOMDocument {
    virtual HRESULT STDMETHODCALLTYPE get_namespaces(IUnknown** collection) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_schemas(VARIANT* collection) = 0;
    virtual HRESULT STDMETHODCALLTYPE putref_schemas(VARIANT collection) = 0;
    virtual HRESULT STDMETHODCALLTYPE validate(IXMLDOMParseError** error) = 0;
    virtual HRESULT STDMETHODCALLTYPE setProperty(BSTR name, VARIANT value) = 0;
    virtual HRESULT STDMETHODCALLTYPE getProperty(BSTR name, VARIANT* value) = 0;
};

namespace {

// IID_IXMLDOMDocument2.
constexpr IID kIidDomDocumentWithProperties = {
    0x2933bf95, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};

// Settings files hold a few hundred bytes; a file this large is no settings
// file and is not read.
constexpr LONGLONG kLargestSettingsFile = 1 << 20;

// The new content is written next to the file it replaces, so that the
// replacement is a rename within one folder.
constexpr char kTemporarySuffix[] = ".tmp";

// CreateFileA reports failure as INVALID_HANDLE_VALUE; the owner holds
// nothing then.
UniqueKernelHandle OpenFile(const std::string& path, DWORD access, DWORD sharing,
                            DWORD disposition) {
    const HANDLE file = CreateFileA(path.c_str(), access, sharing, nullptr, disposition,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    return UniqueKernelHandle(file == INVALID_HANDLE_VALUE ? nullptr : file);
}

// The whole file in one read, so that what is checked is what is parsed.
bool ReadSettingsFile(const std::string& path, std::string& bytes) {
    const UniqueKernelHandle file = OpenFile(
        path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING);
    LARGE_INTEGER size = {};
    if (!file || !GetFileSizeEx(file.get(), &size) || size.QuadPart > kLargestSettingsFile)
        return false;
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
        return false;
    bytes.resize(read);
    return true;
}

// A variant holding a new memory stream with the bytes, read from the start;
// empty when memory ran out.
UniqueVariant StreamOver(const std::string& bytes) {
    ComPtr<IStream> stream;
    const ULONG size = static_cast<ULONG>(bytes.size());
    ULONG written = 0;
    const LARGE_INTEGER start = {};
    UniqueVariant source;
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.Put())) ||
        FAILED(stream->Write(bytes.data(), size, &written)) || written != size ||
        FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr)))
        return source;
    V_VT(&source.get()) = VT_UNKNOWN;
    V_UNKNOWN(&source.get()) = stream.release();
    return source;
}

// The document as the DOM writes it to a file, taken from a memory stream so
// that a write error cannot go unnoticed: the DOM reports some of them as
// success.
bool SerializeDocument(IXMLDOMDocument* document, std::string& bytes) {
    ComPtr<IStream> stream;
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.Put()))) return false;
    UniqueVariant destination;
    stream->AddRef();
    V_VT(&destination.get()) = VT_UNKNOWN;
    V_UNKNOWN(&destination.get()) = stream.get();
    // S_FALSE too means the document was not written.
    if (document->save(destination.get()) != S_OK) return false;

    STATSTG status = {};
    const LARGE_INTEGER start = {};
    // A document read from a settings file cannot grow this large by one
    // attribute; the bound also keeps the size within the buffer's reach.
    if (FAILED(stream->Stat(&status, STATFLAG_NONAME)) ||
        status.cbSize.QuadPart > kLargestSettingsFile * 2 ||
        FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr)))
        return false;
    bytes.resize(static_cast<size_t>(status.cbSize.QuadPart));
    ULONG read = 0;
    return SUCCEEDED(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read)) &&
           read == bytes.size();
}

// Writes the bytes to a temporary file beside `path`, flushes them to the
// disk, then renames that file over `path`. MoveFileExA is one rename on
// Windows and under Wine, so the name always holds a whole file. ReplaceFileA
// is not: given no backup name, Wine's moves the original aside and deletes
// it before the new file takes the name, and Windows' documents the same gap
// (ERROR_UNABLE_TO_MOVE_REPLACEMENT, the original gone). The write-through
// flag only matters where a move has to copy; the flush before the rename is
// what puts the data on the disk before the name points at it.
bool ReplaceFileContent(const std::string& path, const std::string& bytes) {
    // A file that is gone is not created again; a read-only one stays as the
    // user marked it (Windows refuses to rename over it, Wine does not).
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return false;

    const std::string temporary = path + kTemporarySuffix;
    // Shared for deletion only, which the rename needs: until the rename,
    // nobody else can open or reuse the temporary file. A leftover from an
    // interrupted save is simply overwritten.
    UniqueKernelHandle file = OpenFile(temporary, GENERIC_WRITE, FILE_SHARE_DELETE, CREATE_ALWAYS);
    // Whatever holds the name (a folder, another program's open file) is not
    // ours to remove.
    if (!file) return false;
    const DWORD size = static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    const bool replaced = WriteFile(file.get(), bytes.data(), size, &written, nullptr) &&
                          written == size && FlushFileBuffers(file.get()) &&
                          MoveFileExA(temporary.c_str(), path.c_str(),
                                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    file.reset();
    if (!replaced) DeleteFileA(temporary.c_str());
    return replaced;
}

// Every document is read complete on return, keeps its whitespace, and is
// parsed without fetching or validating against anything outside it. The
// DOM may not know a property (Wine's accepts "ProhibitDTD" and ignores it);
// refusing declarations does not rest on it.
void PrepareDocument(IXMLDOMDocument* document) {
    // Callers select nodes at once.
    document->put_async(VARIANT_FALSE);
    // Otherwise the whitespace between elements is lost, and a save would
    // reformat the whole file for one changed attribute.
    document->put_preserveWhiteSpace(VARIANT_TRUE);
    document->put_resolveExternals(VARIANT_FALSE);
    document->put_validateOnParse(VARIANT_FALSE);
    ComPtr<DomDocumentWithProperties> withProperties;
    if (SUCCEEDED(
            document->QueryInterface(kIidDomDocumentWithProperties, withProperties.PutVoid())) &&
        withProperties) {
        const UniqueBstr name(L"ProhibitDTD");
        VARIANT prohibit;
        VariantInit(&prohibit);
        V_VT(&prohibit) = VT_BOOL;
        V_BOOL(&prohibit) = VARIANT_TRUE;
        withProperties->setProperty(name.get(), prohibit);
    }
}

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool DeclaresDocumentType(std::string_view bytes) {
    // UTF-16 and UTF-32 store these ASCII characters as the ASCII byte plus
    // zero bytes, so skipping zero bytes reads every supported encoding alike.
    constexpr std::string_view kDeclaration = "<!DOCTYPE";
    size_t matched = 0;
    for (const char byte : bytes) {
        if (byte == '\0') continue;
        const char c = UpperAscii(byte);
        if (c == kDeclaration[matched]) {
            if (++matched == kDeclaration.size()) return true;
        } else {
            // '<' occurs only at the start of the declaration.
            matched = c == '<' ? 1 : 0;
        }
    }
    return false;
}

bool XmlSettingsDocument::Load(const std::string& path) {
    filePath_.clear();
    document_.reset();
    std::string bytes;
    // The declaration is refused before any parser sees it, whatever the
    // parser would have made of it.
    if (!ReadSettingsFile(path, bytes) || DeclaresDocumentType(bytes)) return false;
    document_ = CreateXmlDocument();
    if (!document_) return false;
    PrepareDocument(document_.get());

    const UniqueVariant source = StreamOver(bytes);
    VARIANT_BOOL loaded = VARIANT_FALSE;
    if (V_VT(&source.get()) == VT_EMPTY || FAILED(document_->load(source.get(), &loaded)) ||
        loaded != VARIANT_TRUE)
        return false;
    // A declaration the byte scan cannot see, in an encoding only Windows'
    // parser reads (UTF-7, EBCDIC), where the DOM's own prohibition holds.
    ComPtr<IXMLDOMDocumentType> documentType;
    document_->get_doctype(documentType.Put());
    if (documentType) return false;
    filePath_ = path;
    return true;
}

ComPtr<IXMLDOMNode> XmlSettingsDocument::SelectNode(const std::string& expression) const {
    ComPtr<IXMLDOMNode> node;
    if (!document_) return node;
    const UniqueBstr query(WideFromAnsi(expression));
    document_->selectSingleNode(query.get(), node.Put());
    return node;
}

HRESULT XmlSettingsDocument::GetAttribute(IXMLDOMNode* node, const std::string& name,
                                          UniqueVariant& value) const {
    if (!node || !IsLoaded()) return S_FALSE;
    ComPtr<IXMLDOMNamedNodeMap> attributes;
    HRESULT status = node->get_attributes(attributes.Put());
    if (FAILED(status) || !attributes) return status;
    ComPtr<IXMLDOMNode> attribute;
    const UniqueBstr attributeName(WideFromAnsi(name));
    status = attributes->getNamedItem(attributeName.get(), attribute.Put());
    if (FAILED(status) || !attribute) return status;
    // Read into a scratch variant so that a failed read leaves `value` as it was.
    UniqueVariant text;
    status = attribute->get_nodeValue(text.Put());
    if (SUCCEEDED(status)) value = std::move(text);
    return status;
}

HRESULT XmlSettingsDocument::SetAttribute(const std::string& expression, const std::string& name,
                                          const std::string& value) {
    const ComPtr<IXMLDOMNode> node = SelectNode(expression);
    if (!node || !IsLoaded()) return S_FALSE;
    const auto element = node.As<IXMLDOMElement>(IID_IXMLDOMElement);
    if (!element) return E_NOINTERFACE;
    const UniqueBstr attributeName(WideFromAnsi(name));
    const UniqueVariant text(WideFromAnsi(value));
    return element->setAttribute(attributeName.get(), text.get());
}

HRESULT XmlSettingsDocument::SetChildAttribute(const std::string& element, const std::string& name,
                                               const std::string& value) {
    if (!document_ || !IsLoaded()) return S_FALSE;
    ComPtr<IXMLDOMElement> root;
    HRESULT status = document_->get_documentElement(root.Put());
    if (FAILED(status) || !root) return FAILED(status) ? status : S_FALSE;
    const UniqueBstr elementName(WideFromAnsi(element));
    ComPtr<IXMLDOMNode> node;
    root->selectSingleNode(elementName.get(), node.Put());
    if (!node) {
        ComPtr<IXMLDOMElement> added;
        status = document_->createElement(elementName.get(), added.Put());
        if (FAILED(status) || !added) return FAILED(status) ? status : E_FAIL;
        status = root->appendChild(added.get(), node.Put());
        if (FAILED(status) || !node) return FAILED(status) ? status : E_FAIL;
    }
    const auto child = node.As<IXMLDOMElement>(IID_IXMLDOMElement);
    if (!child) return E_NOINTERFACE;
    const UniqueBstr attributeName(WideFromAnsi(name));
    const UniqueVariant text(WideFromAnsi(value));
    return child->setAttribute(attributeName.get(), text.get());
}

bool XmlSettingsDocument::Save() {
    if (!document_ || !IsLoaded()) return false;
    std::string bytes;
    // A loaded document has a root element, so it never serializes to nothing.
    if (!SerializeDocument(document_.get(), bytes) || bytes.empty()) return false;
    return ReplaceFileContent(filePath_, bytes);
}

ComPtr<IXMLDOMDocument> CreateXmlDocument() {
    ComPtr<IXMLDOMDocument> document;
    if (FAILED(CoCreateInstance(CLSID_DOMDocument, nullptr, kAnyComServer, IID_IXMLDOMDocument,
                                document.PutVoid())))
        return {};
    return document;
}

namespace {
// Each read selects its element afresh.
UniqueVariant AttributeValue(const XmlSettingsDocument& document, const std::string& expression,
                             const std::string& name) {
    UniqueVariant value;
    document.GetAttribute(document.SelectNode(expression).get(), name, value);
    return value;
}
}  // namespace

std::string XmlSettingsDocument::ReadText(const std::string& expression,
                                          const std::string& name) const {
    const UniqueVariant value = AttributeValue(*this, expression, name);
    UniqueVariant text;
    // The source is only read when it is not also the destination.
    if (FAILED(VariantChangeType(text.Put(), const_cast<VARIANT*>(&value.get()), 0, VT_BSTR)))
        return {};
    return AnsiFromBstr(V_BSTR(&text.get()));
}

// The user's locale decides the decimal separator, as everywhere on the system.
float XmlSettingsDocument::ReadSingle(const std::string& expression,
                                      const std::string& name) const {
    const UniqueVariant value = AttributeValue(*this, expression, name);
    float number = 0;
    if (V_VT(&value.get()) != VT_BSTR ||
        FAILED(VarR4FromStr(V_BSTR(&value.get()), LOCALE_USER_DEFAULT, 0, &number)))
        return 0;
    return number;
}

long XmlSettingsDocument::ReadInteger(const std::string& expression,
                                      const std::string& name) const {
    const UniqueVariant value = AttributeValue(*this, expression, name);
    LONG number = 0;
    if (V_VT(&value.get()) != VT_BSTR ||
        FAILED(VarI4FromStr(V_BSTR(&value.get()), LOCALE_USER_DEFAULT, 0, &number)))
        return 0;
    return number;
}

#include "settings/xml_settings_document.h"

#include <utility>

#include "framework/system_library.h"
#include "framework/unique_handle.h"
#include "text/ansi_text.h"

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
// Names taken by other files are skipped; this many are tried.
constexpr int kTemporaryNameAttempts = 16;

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

// GetFinalPathNameByHandleA, which Windows has from Vista on.
using FinalPathQuery = DWORD(WINAPI*)(HANDLE file, LPSTR path, DWORD size, DWORD flags);

// Opens the name itself for its attributes, never a file a link there leads
// to (on Windows; Wine opens what a Unix symbolic link leads to all the same).
UniqueKernelHandle OpenEntry(const std::string& path) {
    const HANDLE entry = CreateFileA(
        path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    return UniqueKernelHandle(entry == INVALID_HANDLE_VALUE ? nullptr : entry);
}

// The path the system reached the open file or folder by, links resolved;
// empty when it cannot tell.
std::string FinalPath(FinalPathQuery query, HANDLE entry) {
    char path[MAX_PATH * 2] = {};
    const DWORD length = entry ? query(entry, path, sizeof path, 0) : 0;
    return length == 0 || length >= sizeof path ? std::string() : std::string(path, length);
}

// Whether the file is reached by its own name in its folder, not through a
// link at that name. Wine shows a Unix symbolic link as the file it leads to,
// attributes and all; only the path it resolves to tells them apart. Links
// above the folder do not count: the folder's own final path is the measure.
bool ReachedByItsOwnName(const std::string& path, HANDLE entry) {
    const auto query =
        FindExport<FinalPathQuery>(GetModuleHandleA("kernel32.dll"), "GetFinalPathNameByHandleA");
    // Without the call (Windows XP) links show in the attributes.
    if (!query) return true;
    const std::string::size_type cut = FindLastCharOf(path, "\\/");
    if (cut == std::string::npos) return false;
    std::string folderPath = path.substr(0, cut);
    if (folderPath.size() == 2 && folderPath[1] == ':') folderPath += '\\';
    const std::string folder = FinalPath(query, OpenEntry(folderPath).get());
    const std::string file = FinalPath(query, entry);
    if (folder.empty() || file.empty()) return false;
    return lstrcmpiA(file.c_str(),
                     (TrimTrailingChars(folder, "\\") + "\\" + path.substr(cut + 1)).c_str()) == 0;
}

// A file the settings may replace: there (a file that is gone is not created
// again), no folder, not read-only (the user marked it so; Windows refuses to
// rename over it, Wine does not), and no link or other reparse point, which
// would have the program act on whatever it leads to. A file with more hard
// links is taken: the replacement renames a new file over this name and never
// writes into the file the other names share.
bool IsPlainFile(const std::string& path) {
    const UniqueKernelHandle entry = OpenEntry(path);
    BY_HANDLE_FILE_INFORMATION information = {};
    if (!entry || !GetFileInformationByHandle(entry.get(), &information)) return false;
    constexpr DWORD kRefused =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_REPARSE_POINT;
    return !(information.dwFileAttributes & kRefused) && ReachedByItsOwnName(path, entry.get());
}

// A temporary file beside `path` under a name of its own, created new: never
// a file or link someone left at a name known in advance. Open for writing
// and deleting, shared for deletion only, which the rename needs: until the
// rename nobody else can open it.
UniqueKernelHandle CreateTemporaryFile(const std::string& path, std::string& temporary) {
    static LONG counter = 0;
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        temporary = path + "." + std::to_string(GetCurrentProcessId()) + "-" +
                    std::to_string(GetTickCount()) + "-" +
                    std::to_string(InterlockedIncrement(&counter)) + kTemporarySuffix;
        const HANDLE file =
            CreateFileA(temporary.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr,
                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) return UniqueKernelHandle(file);
        // Anything but a taken name (a folder that refuses, a full disk) ends it.
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    temporary.clear();
    return {};
}

// FILE_DISPOSITION_INFO of SetFileInformationByHandle (Windows Vista on).
struct DeletionMark {
    BOOLEAN deleteFile;
};
using SetFileInformation = BOOL(WINAPI*)(HANDLE file, int informationClass, void* information,
                                         DWORD size);
constexpr int kFileDispositionInfo = 4;

// Removes the program's own temporary file through its handle, so that what
// goes is the file the program made even if the name was taken over since
// (the folder is often the user's to write to). By its name only where the
// system has no such call: Wine 8's DeleteFile on a Unix symbolic link removes
// the file the link leads to.
void DeleteOpenFile(HANDLE file, const std::string& name) {
    const auto mark = FindExport<SetFileInformation>(GetModuleHandleA("kernel32.dll"),
                                                     "SetFileInformationByHandle");
    DeletionMark deletion = {TRUE};
    if (!mark || !mark(file, kFileDispositionInfo, &deletion, sizeof deletion))
        DeleteFileA(name.c_str());
}

// Writes the bytes to a new temporary file beside `path`, flushes them to the
// disk, then renames that file over `path`, which must be a plain file.
// MoveFileExA is one rename on Windows and under Wine, so the name always
// holds a whole file; it replaces the name, never writes into what a link
// there would lead to. ReplaceFileA is no rename: given no backup name,
// Wine's moves the original aside and deletes it before the new file takes
// the name, and Windows' documents the same gap
// (ERROR_UNABLE_TO_MOVE_REPLACEMENT, the original gone). The write-through
// flag only matters where a move has to copy; the flush before the rename is
// what puts the data on the disk before the name points at it.
bool ReplaceFileContent(const std::string& path, const std::string& bytes) {
    if (!IsPlainFile(path)) return false;
    std::string temporary;
    UniqueKernelHandle file = CreateTemporaryFile(path, temporary);
    if (!file) return false;
    const DWORD size = static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    const bool replaced = WriteFile(file.get(), bytes.data(), size, &written, nullptr) &&
                          written == size && FlushFileBuffers(file.get()) &&
                          MoveFileExA(temporary.c_str(), path.c_str(),
                                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!replaced) DeleteOpenFile(file.get(), temporary);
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

#include "settings/xml_settings_document.h"

#include <utility>

namespace {

constexpr DWORD kServerContext = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;

}  // namespace

bool XmlSettingsDocument::Load(const std::string& path) {
    filePath_.clear();
    document_.reset();
    if (FAILED(CoCreateInstance(CLSID_DOMDocument, nullptr, kServerContext, IID_IXMLDOMDocument,
                                document_.PutVoid())) ||
        !document_)
        return false;
    // Callers select nodes at once, so the load must be complete on return.
    document_->put_async(VARIANT_FALSE);
    // Otherwise the whitespace between elements is lost, and a save would
    // reformat the whole file for one changed attribute.
    document_->put_preserveWhiteSpace(VARIANT_TRUE);

    const std::wstring widePath = WideFromAnsi(path);
    const UniqueVariant source(widePath);
    VARIANT_BOOL loaded = VARIANT_FALSE;
    if (FAILED(document_->load(source.get(), &loaded)) || loaded != VARIANT_TRUE) return false;
    filePath_ = widePath;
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

void XmlSettingsDocument::Save() {
    if (!document_ || !IsLoaded()) return;
    const UniqueVariant destination(filePath_);
    document_->save(destination.get());
}

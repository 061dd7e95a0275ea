/*
 * Builds object trees for content tests and serves a published catalog from the test server.
 * Child, Inactive and Tree describe a template as nested nodes, which Build turns into objects
 * when the template is instantiated.
 */
#include "tests/support/content/ContentFixture.h"

#include "platform/base/Error.h"
#include "platform/core/Transform.h"
#include "tests/support/EngineFixture.h"

namespace plat::testing {
namespace {

void Build(const Node& node, Ref<GameObject> object) {
    // Children are finished first, so a parent's set-up can rely on theirs having run.
    for (const auto& child : node.children) Build(child, GameObject::Create(child.name, object->GetTransform()));
    if (node.setUp) node.setUp(object);
    // Deactivated last, so the set-up still sees an active object.
    if (!node.active) object->SetActive(false);
}

}  // namespace

Node Child(std::string name, std::vector<Node> children, std::function<void(Ref<GameObject>)> setUp) {
    return Node{std::move(name), std::move(children), std::move(setUp), true};
}

Node Inactive(Node node) {
    node.active = false;
    return node;
}

Template Tree(std::string name, std::vector<Node> children, std::function<void(Ref<GameObject>)> setUp) {
    // The name is copied here because the next line moves it into the template.
    Node root{name, std::move(children), std::move(setUp), true};
    return Template{std::move(name), [root](Ref<GameObject> object) { Build(root, object); }};
}

std::string FailureReason(const std::exception_ptr& error) {
    try {
        // Needs a real exception; a null pointer here is undefined behaviour.
        std::rethrow_exception(error);
    } catch (const AssetLoadError& e) {
        return e.Reason();
    } catch (const std::exception& e) {
        return std::string("not an AssetLoadError: ") + e.what();
    }
}

void PublishCatalog(ContentServer& server, const assets::PublishedContent& content, const std::string& prefix) {
    server.Serve(prefix + "/catalog.json", content.catalogJson, "application/json");
    server.Serve(prefix + "/catalog.hash", content.catalogHash, "text/plain");
    // With prefix "/cdn", a bundle named "ui" is served at "/cdn/bundles/ui.bundle".
    for (const auto& [name, bytes] : content.bundleFiles)
        server.Serve(prefix + "/bundles/" + name + ".bundle", bytes, "application/json");
}

}  // namespace plat::testing

namespace plat::testing {

assets::Content& EngineFixture::Content() {
    return assets::Content::Instance();
}

}  // namespace plat::testing

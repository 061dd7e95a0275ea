#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/assets/Catalog.h"
#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "tests/support/content/ContentServer.h"

namespace plat::testing {

// One object of a template tree: its children in index order, then a set-up that adds components
// and wires fields (it runs after the children exist, so it may look them up).
struct Node {
    std::string name;
    std::vector<Node> children;
    std::function<void(Ref<GameObject>)> setUp;
    bool active = true;
};

Node Child(std::string name, std::vector<Node> children = {}, std::function<void(Ref<GameObject>)> setUp = {});
Node Inactive(Node node);
// A template whose root holds the children: Tree("ResultPopup 2", {Child("ResultFrame", {Child("CoinBox")})}).
Template Tree(std::string name, std::vector<Node> children = {}, std::function<void(Ref<GameObject>)> setUp = {});

// The reason of a failed asset operation's AssetLoadError, or what else it failed with.
std::string FailureReason(const std::exception_ptr& error);

// Serves catalog.json, catalog.hash and bundles/<name>.bundle under prefix ("" or "/cdn").
void PublishCatalog(ContentServer& server, const assets::PublishedContent& content, const std::string& prefix = "");

}  // namespace plat::testing

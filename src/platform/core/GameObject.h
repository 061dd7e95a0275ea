#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

namespace plat {

class Transform;
struct Template;

class GameObject final : public Object {
  public:
    // Under parent, keeping local values, or at the root of the active scene.
    static Ref<GameObject> Create(std::string name, Ref<Transform> parent = {});
    // "A/B/C" walks from a root named A ("/" at either end ignored); a bare name finds the first
    // active object of that name: scenes in load order, depth first. Only active objects match.
    static Ref<GameObject> Find(std::string_view nameOrPath);

    template <class T, class... A>
    Ref<T> AddComponent(A&&... args);
    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    std::vector<Ref<T>> GetComponents() const;
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    Ref<T> GetComponentInParent(bool includeInactive = false) const;

    void SetActive(bool active);
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }

    Ref<Transform> GetTransform() const;
    const std::string& Name() const { return name_; }
    void SetName(std::string name);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    Scene GetScene() const;

    // The template this object was instantiated from, if it is the root of an instance.
    const std::shared_ptr<const Template>& GetTemplate() const { return template_; }

    // Only the engine makes game objects (Create, Instantiate, scene builders).
    struct Key {
        explicit Key() = default;
    };
    GameObject(Key, std::string name);
    ~GameObject() override;

  private:
    friend class Transform;
    friend class detail::World;

    void AddComponentInternal(std::shared_ptr<Component> c);
    Transform& Tr() const { return *transform_; }
    // Recomputes whether this object and its subtree are active in the hierarchy, after its own
    // flag or its parent changed; hooks read the kept value instead of walking the parents.
    void RefreshActiveInHierarchy();

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    int scene_ = 0;  // for roots
    std::vector<std::shared_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    std::shared_ptr<const Template> template_;
};

// Marks the object and its subtree now; the engine destroys them at the end of the frame.
// With a delay, the object is marked after that many game seconds.
void Destroy(Ref<GameObject> object, float delaySeconds = 0);
void Destroy(Ref<Component> component);
// Moves a root object into the scene that survives scene loads.
void KeepAcrossSceneLoads(Ref<GameObject> object);

namespace detail {
// Visits active objects: scenes in load order, then the persistent one, depth first.
// The visitor returns true to stop.
void VisitActiveObjects(const std::function<bool(GameObject&)>& visit);
void VisitSubtree(const GameObject& root, bool includeInactive, const std::function<bool(GameObject&)>& visit);
const std::vector<std::shared_ptr<Component>>& ComponentsOf(const GameObject& g);
GameObject* ParentObject(const GameObject& g);
template <class T>
Ref<T> FirstOf(const GameObject& g) {
    for (auto& c : ComponentsOf(g))
        if (!c->IsDestroyed())
            if (auto t = std::dynamic_pointer_cast<T>(c)) return Ref<T>(t);
    return {};
}
}  // namespace detail

template <class T>
Ref<T> FindObjectOfType() {
    Ref<T> found;
    detail::VisitActiveObjects([&](GameObject& g) {
        found = detail::FirstOf<T>(g);
        return static_cast<bool>(found);
    });
    return found;
}

template <class T>
std::vector<Ref<T>> FindObjectsOfType() {
    std::vector<Ref<T>> found;
    detail::VisitActiveObjects([&](GameObject& g) {
        for (auto& r : g.GetComponents<T>()) found.push_back(r);
        return false;
    });
    return found;
}

template <class T, class... A>
Ref<T> GameObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
    static_assert(!std::is_same_v<T, Transform>, "every game object already has its Transform");
    if (IsDestroyed()) return {};
    auto c = std::make_shared<T>(std::forward<A>(args)...);
    AddComponentInternal(c);
    return Ref<T>(c);
}

template <class T>
Ref<T> GameObject::GetComponent() const {
    if (IsDestroyed()) return {};
    return detail::FirstOf<T>(*this);
}

template <class T>
std::vector<Ref<T>> GameObject::GetComponents() const {
    std::vector<Ref<T>> out;
    if (IsDestroyed()) return out;
    for (auto& c : components_)
        if (!c->IsDestroyed())
            if (auto t = std::dynamic_pointer_cast<T>(c)) out.emplace_back(t);
    return out;
}

template <class T>
Ref<T> GameObject::GetComponentInChildren(bool includeInactive) const {
    Ref<T> found;
    if (IsDestroyed()) return found;
    detail::VisitSubtree(*this, includeInactive, [&](GameObject& g) {
        found = detail::FirstOf<T>(g);
        return static_cast<bool>(found);
    });
    return found;
}

template <class T>
std::vector<Ref<T>> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Ref<T>> out;
    if (IsDestroyed()) return out;
    detail::VisitSubtree(*this, includeInactive, [&](GameObject& g) {
        for (auto& r : g.GetComponents<T>()) out.push_back(r);
        return false;
    });
    return out;
}

template <class T>
Ref<T> GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* g = this; g; g = detail::ParentObject(*g)) {
        if (g->IsDestroyed()) return {};
        if (!includeInactive && !g->ActiveInHierarchy()) continue;
        if (auto r = detail::FirstOf<T>(*g)) return r;
    }
    return {};
}

template <class T>
Ref<T> Component::GetComponent() const {
    if (IsDestroyed()) return {};
    auto g = GetGameObject();
    return g ? g->GetComponent<T>() : Ref<T>();
}

// Inline: the frame's phases ask it of every component they step.
inline bool Component::IsActiveAndEnabled() const {
    return enabled_ && ownerActive_;
}

}  // namespace plat

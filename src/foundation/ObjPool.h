#pragma once

#include <memory>

#include "platform/base/Error.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/reactive/ObjectPool.h"

// A pool of clones of one template that live under Root: inactive while queued, active while
// rented. The owner sets Root and Effect before the first rent or preload.
template <class T>
class ObjPool : public plat::ObjectPool<T> {
  public:
    plat::Ref<plat::Transform> Root;
    std::shared_ptr<const plat::Template> Effect;

    // A rented object may have been moved under another parent for display; it goes back under
    // Root before it is queued.
    void Ret(plat::Ref<T> obj) {
        if (obj) obj->GetTransform()->SetParent(Root);
        this->Return(obj);
    }

  protected:
    plat::Ref<T> CreateInstance() override {
        if (!Effect) throw plat::NullReferenceError("The pool has no template to clone");
        plat::Ref<plat::GameObject> clone = plat::Instantiate(*Effect, Root);
        clone->SetActive(false);
        return clone->GetComponent<T>();
    }
};

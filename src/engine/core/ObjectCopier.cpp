/*
 * Copies an object tree in two passes. The first builds the objects, components and children and
 * maps each original to its counterpart; the second carries field values across on a tape that one
 * visitor writes and another reads. The structure must be complete before any field is played
 * back, since a reference may point anywhere in the tree, even to an object visited later.
 */
#include "engine/core/ObjectCopier.h"

#include <any>
#include <cassert>
#include <vector>

namespace engine {

namespace {

// Records a component's fields in visiting order...
class FieldRecorder final : public FieldVisitor {
public:
    // Names are not stored, so position alone ties an entry to its field.
    std::vector<std::any> tape;

    void Value(const char*, bool& v) override { tape.emplace_back(v); }
    void Value(const char*, int& v) override { tape.emplace_back(v); }
    void Value(const char*, float& v) override { tape.emplace_back(v); }
    void Value(const char*, std::string& v) override { tape.emplace_back(v); }
    void Value(const char*, glm::vec2& v) override { tape.emplace_back(v); }
    void Value(const char*, glm::vec3& v) override { tape.emplace_back(v); }
    void Value(const char*, glm::vec4& v) override { tape.emplace_back(v); }
    void Value(const char*, glm::quat& v) override { tape.emplace_back(v); }
    void Reference(const char*, RefSlot& ref) override { tape.emplace_back(ref.Target()); }
    // Only the slot's address is taped, so the original must stay in place until playback has read
    // it.
    void Asset(const char*, AssetSlot& asset) override { tape.emplace_back(&asset); }
    void List(const char*, ListSlot& list) override {
        // The size goes ahead of the elements: a list of the ints 4, 5, 6 becomes the entries 3,
        // 4, 5, 6.
        tape.emplace_back(list.Size());
        for (std::size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, *this);
    }
    void Nested(const char*, RecordSlot& record) override { record.VisitFields(*this); }
};

// ...and plays them back into the copy of the same type.
class FieldPlayer final : public FieldVisitor {
public:
    FieldPlayer(std::vector<std::any>& tape, const std::unordered_map<const Object*, Object*>& remap)
        : _tape(tape), _remap(remap) {}

    void Value(const char*, bool& v) override { v = Next<bool>(); }
    void Value(const char*, int& v) override { v = Next<int>(); }
    void Value(const char*, float& v) override { v = Next<float>(); }
    void Value(const char*, std::string& v) override { v = Next<std::string>(); }
    void Value(const char*, glm::vec2& v) override { v = Next<glm::vec2>(); }
    void Value(const char*, glm::vec3& v) override { v = Next<glm::vec3>(); }
    void Value(const char*, glm::vec4& v) override { v = Next<glm::vec4>(); }
    void Value(const char*, glm::quat& v) override { v = Next<glm::quat>(); }
    void Reference(const char*, RefSlot& ref) override {
        Object* target = Next<Object*>();
        auto it = _remap.find(target);
        // A target outside the tree, or null, has no entry in the map and is assigned as it
        // stands.
        ref.Assign(it != _remap.end() ? it->second : target);
    }
    void Asset(const char*, AssetSlot& asset) override { asset.CopyFrom(*Next<AssetSlot*>()); }
    void List(const char*, ListSlot& list) override {
        // Resizing comes first so that the loop visits as many elements as were recorded.
        list.Resize(Next<std::size_t>());
        for (std::size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, *this);
    }
    void Nested(const char*, RecordSlot& record) override { record.VisitFields(*this); }

private:
    template <class T>
    T Next() {
        assert(_position < _tape.size());
        // any_cast demands the exact stored type, so both visits must run through the same fields
        // in the same order.
        return std::any_cast<T>(_tape[_position++]);
    }

    std::vector<std::any>& _tape;
    std::size_t _position = 0;
    const std::unordered_map<const Object*, Object*>& _remap;
};

}  // namespace

std::unique_ptr<GameObject> ObjectCopier::Copy(const GameObject& original) {
    _remap.clear();
    auto copy = CopyStructure(original);
    CopyFields(original, *copy);
    return copy;
}

std::unique_ptr<GameObject> ObjectCopier::CopyStructure(const GameObject& original) {
    auto copy = GameObject::CreateDetached(original.Name());
    copy->SetLayer(original.Layer());
    copy->SetTag(original.Tag());
    copy->_activeSelf = original.ActiveSelf();
    const Transform& from = original.GetTransform();
    Transform& to = copy->GetTransform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    _remap[&original] = copy.get();
    // Transforms are mapped besides their objects, so a reference to either one lands in the copy.
    _remap[&from] = &to;
    for (const auto& component : original.Components()) {
        if (!component->IsAlive()) continue;
        auto fresh = component->NewInstance();
        fresh->_enabled = component->Enabled();
        _remap[component.get()] = fresh.get();
        copy->AttachComponent(std::move(fresh));
    }
    for (Transform* child : from.Children()) {
        if (!child->GetGameObject().IsAlive()) continue;
        copy->AdoptChild(CopyStructure(child->GetGameObject()));
    }
    return copy;
}

void ObjectCopier::CopyFields(const GameObject& original, GameObject& copy) {
    for (const auto& component : original.Components()) {
        // Must skip just what CopyStructure skipped, because at() throws for a component that has
        // no entry.
        if (!component->IsAlive()) continue;
        auto* target = static_cast<Component*>(_remap.at(component.get()));
        // Each component gets its own tape, so a player starts at position zero with that
        // component's first field.
        FieldRecorder recorder;
        component->VisitFields(recorder);
        FieldPlayer player(recorder.tape, _remap);
        target->VisitFields(player);
    }
    const auto& from = original.GetTransform().Children();
    for (Transform* child : from) {
        if (!child->GetGameObject().IsAlive()) continue;
        auto* copiedChild = static_cast<GameObject*>(_remap.at(&child->GetGameObject()));
        CopyFields(child->GetGameObject(), *copiedChild);
    }
    (void)copy;
}

}  // namespace engine

#pragma once
// The one list of a component's authored fields.
//
// A component names each field once in `VisitFields`; the same list serves
// loading from assets, `Instantiate` (which copies fields and remaps references
// into the copy) and debugging dumps.
//
//   void VisitFields(FieldVisitor& v) override {
//       v.Field("speed", speed);
//       v.Field("_target", _target);     // Ref<Transform>
//       v.Field("Boards", Boards);       // std::vector<Ref<Board>>
//       v.Field("_material", _material); // AssetRef<Material>
//   }
//
// Supported field types: bool, int, float, std::string, glm::vec2/vec3/vec4,
// glm::quat, enums (as int), `Ref<T>`, `AssetRef<T>`, records with a
// `VisitFields(FieldVisitor&)` member, and std::vector of any of these.

#include <cstddef>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class FieldVisitor;

/// Type-erased access to a `Ref<T>` field.
class RefSlot {
public:
    virtual ~RefSlot() = default;
    /// The referenced object, or null.
    virtual Object* Target() const = 0;
    /// Points the reference at `target`; false (and unchanged) when the type does not fit.
    virtual bool Assign(Object* target) = 0;
    /// True when `target` has the field's type.
    virtual bool Accepts(Object* target) const = 0;
};

/// Type-erased access to an asset handle field (materials, clips, templates).
class AssetSlot {
public:
    virtual ~AssetSlot() = default;
    /// Asset path as written in the asset file ("" when unset).
    virtual const std::string& Path() const = 0;
    /// Loads the asset at `path`; false with `error` filled when it cannot.
    virtual bool Load(const std::string& path, std::string& error) = 0;
    /// Copies another slot of the same type (shares the loaded asset).
    virtual void CopyFrom(const AssetSlot& other) = 0;
};

/// Type-erased access to a std::vector field.
class ListSlot {
public:
    virtual ~ListSlot() = default;
    virtual std::size_t Size() const = 0;
    virtual void Resize(std::size_t size) = 0;
    /// Visits element `index` as an unnamed field.
    virtual void VisitElement(std::size_t index, FieldVisitor& visitor) = 0;
};

/// Type-erased access to a nested record.
class RecordSlot {
public:
    virtual ~RecordSlot() = default;
    virtual void VisitFields(FieldVisitor& visitor) = 0;
};

template <class T>
concept Record = requires(T& t, FieldVisitor& v) {
    t.VisitFields(v);
}
&&!std::is_pointer_v<T>;

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    // Leaves. `name` is empty for list elements.
    virtual void Value(const char* name, bool& value) = 0;
    virtual void Value(const char* name, int& value) = 0;
    virtual void Value(const char* name, float& value) = 0;
    virtual void Value(const char* name, std::string& value) = 0;
    virtual void Value(const char* name, glm::vec2& value) = 0;
    virtual void Value(const char* name, glm::vec3& value) = 0;
    virtual void Value(const char* name, glm::vec4& value) = 0;
    virtual void Value(const char* name, glm::quat& value) = 0;
    virtual void Reference(const char* name, RefSlot& ref) = 0;
    virtual void Asset(const char* name, AssetSlot& asset) = 0;
    virtual void List(const char* name, ListSlot& list) = 0;
    virtual void Nested(const char* name, RecordSlot& record) = 0;

    /// Front end used by components: dispatches on the field's type.
    template <class T>
    void Field(const char* name, T& field);
};

/// A visitor that passes over every field: derive from it and override only
/// the kinds a visit is about (a tool that sets one reference, say).
class NullFieldVisitor : public FieldVisitor {
public:
    void Value(const char*, bool&) override {}
    void Value(const char*, int&) override {}
    void Value(const char*, float&) override {}
    void Value(const char*, std::string&) override {}
    void Value(const char*, glm::vec2&) override {}
    void Value(const char*, glm::vec3&) override {}
    void Value(const char*, glm::vec4&) override {}
    void Value(const char*, glm::quat&) override {}
    void Reference(const char*, RefSlot&) override {}
    void Asset(const char*, AssetSlot&) override {}
    void List(const char*, ListSlot&) override {}
    void Nested(const char*, RecordSlot&) override {}
};

template <class T>
class TypedRefSlot final : public RefSlot {
public:
    explicit TypedRefSlot(Ref<T>& ref) : _ref(ref) {}
    Object* Target() const override { return _ref.GetObject(); }
    bool Accepts(Object* target) const override { return target == nullptr || dynamic_cast<T*>(target); }
    bool Assign(Object* target) override {
        if (!target) {
            _ref.Reset();
            return true;
        }
        T* typed = dynamic_cast<T*>(target);
        if (!typed) return false;
        _ref.Reset(typed);
        return true;
    }

private:
    Ref<T>& _ref;
};

template <class T>
class TypedListSlot final : public ListSlot {
public:
    explicit TypedListSlot(std::vector<T>& list) : _list(list) {}
    std::size_t Size() const override { return _list.size(); }
    void Resize(std::size_t size) override { _list.resize(size); }
    void VisitElement(std::size_t index, FieldVisitor& visitor) override { visitor.Field("", _list[index]); }

private:
    std::vector<T>& _list;
};

template <class T>
class TypedRecordSlot final : public RecordSlot {
public:
    explicit TypedRecordSlot(T& record) : _record(record) {}
    void VisitFields(FieldVisitor& visitor) override { _record.VisitFields(visitor); }

private:
    T& _record;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
void FieldVisitor::Field(const char* name, T& field) {
    if constexpr (IsRef<T>::value) {
        using Target = std::remove_reference_t<decltype(*field.Get())>;
        TypedRefSlot<Target> slot(field);
        Reference(name, slot);
    } else if constexpr (std::is_base_of_v<AssetSlot, T>) {
        Asset(name, field);
    } else if constexpr (IsVector<T>::value) {
        TypedListSlot<typename T::value_type> slot(field);
        List(name, slot);
    } else if constexpr (std::is_enum_v<T>) {
        int raw = static_cast<int>(field);
        Value(name, raw);
        field = static_cast<T>(raw);
    } else if constexpr (Record<T>) {
        TypedRecordSlot<T> slot(field);
        Nested(name, slot);
    } else {
        Value(name, field);
    }
}

}  // namespace engine

/*
 * Computes UI frames from the root canvas downwards, each child's frame following from its
 * parent's. Walk takes the sorted roots from RootCanvases and passes each to WalkCanvas, which
 * visits the root and then recurses through its children. FrameOf applies the same ChildFrame step
 * along a single parent chain, so it agrees with a full walk, but it does not test whether the
 * object is shown; IsShown answers that separately.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Looks at the object's own state only; that is enough because the walk never descends below an
// object it skipped.
bool SkipsSubtree(const GameObject& object) {
    if (!object.IsAlive() || !object.ActiveSelf()) return true;
    const Canvas* canvas = object.GetComponent<Canvas>();
    return canvas && !canvas->Enabled();
}

void WalkChildren(GameObject& object, const UiFrame& frame,
                  const std::function<void(GameObject&, const UiFrame&)>& visit) {
    for (Transform* childTransform : object.GetTransform().Children()) {
        GameObject& child = childTransform->GetGameObject();
        if (SkipsSubtree(child)) continue;
        const UiFrame childFrame = UiLayout::ChildFrame(frame, child);
        visit(child, childFrame);
        WalkChildren(child, childFrame, visit);
    }
}

}  // namespace

std::vector<Canvas*> UiLayout::RootCanvases(const Engine& engine, UiTier tier) {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : engine.FindObjectsOfType<Canvas>())
        if (canvas->IsActiveAndEnabled() && canvas->IsRoot() &&
            SystemOverlay::InTier(canvas->SortOrder(), tier))
            roots.push_back(canvas);
    // Stable, so canvases with equal sort order stay in the order in which FindObjectsOfType
    // returned them.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });
    return roots;
}

UiFrame UiLayout::ChildFrame(const UiFrame& parent, const GameObject& child) {
    const glm::vec3 localScale = child.GetTransform().LocalScale();
    const glm::vec2 scale{localScale.x, localScale.y};
    if (const RectTransform* layout = child.GetComponent<RectTransform>())
        return layout->Place(parent, scale);
    // Without layout data an object fills its parent, pivot in the middle.
    UiFrame frame;
    // Example: a parent at origin (400, 300) with scale 2 and rectangle (-50, -20) to (150, 80)
    // has its centre at (50, 30), so the child's origin is (500, 360) and its rectangle (-100,
    // -50) to (100, 50).
    frame.Origin = parent.ToScreen(parent.Rect.Center());
    frame.Scale = parent.Scale * scale;
    frame.Rect.Min = -0.5f * parent.Rect.Size();
    frame.Rect.Max = 0.5f * parent.Rect.Size();
    return frame;
}

Canvas* UiLayout::RootCanvasOf(const GameObject& object) {
    Canvas* root = nullptr;
    // Does not stop at the first Canvas: each one found higher up replaces the last, which leaves
    // the outermost.
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (Canvas* canvas = t->GetGameObject().GetComponent<Canvas>()) root = canvas;
    return root;
}

std::optional<UiFrame> UiLayout::FrameOf(const GameObject& object, const glm::vec2& screen) {
    std::vector<const GameObject*> chain;  // object up to the root canvas's object
    const GameObject* rootObject = nullptr;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        chain.push_back(&t->GetGameObject());
        if (t->GetGameObject().GetComponent<Canvas>()) rootObject = &t->GetGameObject();
    }
    if (!rootObject) return std::nullopt;
    while (chain.back() != rootObject) chain.pop_back();
    UiFrame frame = rootObject->GetComponent<Canvas>()->RootFrame(screen);
    // The back of the chain is the root, whose frame is already known, so the loop starts one past
    // it. For the chain label, panel, canvas it places the panel, then the label.
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) frame = ChildFrame(frame, **it);
    return frame;
}

bool UiLayout::IsShown(const GameObject& object) {
    if (!object.IsAlive() || !object.ActiveInHierarchy()) return false;
    Canvas* root = RootCanvasOf(object);
    if (!root || !root->Enabled()) return false;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        const Canvas* canvas = t->GetGameObject().GetComponent<Canvas>();
        if (canvas && !canvas->Enabled()) return false;
    }
    return true;
}

void UiLayout::Walk(const Engine& engine, const glm::vec2& screen,
                    const std::function<void(GameObject&, const UiFrame&)>& visit, UiTier tier) {
    for (Canvas* canvas : RootCanvases(engine, tier)) WalkCanvas(*canvas, screen, visit);
}

void UiLayout::WalkCanvas(Canvas& canvas, const glm::vec2& screen,
                          const std::function<void(GameObject&, const UiFrame&)>& visit) {
    // The root's own state is not tested here; Walk passes only canvases that RootCanvases has
    // filtered.
    GameObject& root = canvas.GetGameObject();
    const UiFrame frame = canvas.RootFrame(screen);
    visit(root, frame);
    WalkChildren(root, frame, visit);
}

}  // namespace engine

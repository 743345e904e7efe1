#pragma once
// The UI toolkit: retained UI trees over the scene and the pointer events
// that reach them.
//
// Pieces:
//   Canvas           root of a UI tree; the screen in canvas units of the
//                    1080×1920 reference resolution; draws after the world,
//                    by sort order (Canvas.h)
//   RectTransform    anchors, pivot, anchored position and size of a UI
//                    object inside its parent (RectTransform.h)
//   Image            sprite, tint, fill amount (Image.h); sprites are built-in
//                    shapes ("ui/rounded", "ui/circle", ...) or image files (Sprite.h)
//   Text             label: string, font size, colour, alignment (Text.h)
//   Outline          outline of the image or text on its object (Outline.h)
//   ProgressBar      track and fill for a fill amount 0–1 (ProgressBar.h)
//   Button           click listeners, interactable flag, state tints (Button.h, UiEvent.h)
//   PointerPlane     the world plane an element stands for (PointerPlane.h)
//   Pointer*Handler  interfaces that receive enter, exit, down, drag, up and
//                    click events (PointerHandlers.h, PointerEventData.h)
//   SystemOverlay    the system tier: canvases at or above a sort order that
//                    draw over everything and take pointer input first (SystemOverlay.h)
//   UiSystem         the frame-loop hook: pointer samples in, draw list out (UiSystem.h)
//
// Building a screen in code (scenes author the same components in JSON; call
// RegisterUiComponents once at start-up):
//
//   GameObject& canvas = engine.CreateGameObject("Canvas");
//   canvas.AddComponent<Canvas>();
//   GameObject& next = engine.CreateGameObject("NextButton", &canvas.GetTransform());
//   auto& layout = next.AddComponent<RectTransform>();
//   layout.SetAnchors({0.5f, 0.2f}, {0.5f, 0.2f});
//   layout.SetSizeDelta({600, 170});
//   auto& image = next.AddComponent<Image>();
//   image.SetSprite(BuiltInSprite(Sprite::ROUNDED));
//   image.SetColor({0.99f, 0.62f, 0.18f, 1});
//   auto& button = next.AddComponent<Button>();
//   button.OnClick.AddListener(this, &ResultClearView::_onClickNext);
//
// Receiving pointer events in a game component:
//
//   class PointerEventHandler : public Component, public PointerEnterHandler,
//                               public PointerDownHandler, public DragHandler { ... };
//   void OnDrag(const PointerEventData& e) override {
//       trail.SetPosition(e.WorldPosition);       // on the element's plane (z = 0)
//       Cut(e.PreviousPosition, e.Position);      // screen pixels, bottom left
//   }
//
// Conventions: screen positions are pixels with the origin at the bottom
// left; canvas units are reference pixels; colours are RGBA 0–1.

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerEventSystem.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/PointerPlane.h"
#include "engine/ui/PointerSample.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SystemOverlay.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiFrame.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"

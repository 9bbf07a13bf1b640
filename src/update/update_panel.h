// The update control panel's portable part: its record, hit areas, answers to mouse and
// keys, its scale, and its picture painted through the canvas (GDI+ in the Win32 pop-up,
// Cairo off screen). The native window only creates itself, translates its messages
// into these calls and runs the modal loop.
#pragma once

#include <cstdint>

#include "draw/canvas.h"
#include "update/update_client.h"

namespace KorvenUpdateShield {

// Answers, equal to the message box's IDYES, IDNO and IDCANCEL.
constexpr int kAnswerUpdater = 6;
constexpr int kAnswerPortal = 7;
constexpr int kAnswerClosed = 2;

constexpr float kPanelWidth = 500.0f;  // design units
constexpr float kPanelHeight = 326.0f;

enum PanelArea : int32_t { NoArea = -1, PrimaryButton = 0, PortalButton = 1, CloseButton = 2, CloseBox = 3 };

struct UpdatePanelState {
    UpdateStatus status;  // copy taken at opening; never refreshed
    UpdateState state = Idle;
    float scale = 1.0f;
    int32_t hoverIndex = NoArea;
    int32_t result = kAnswerClosed;
    bool done = false;
};

// The area at a point in design units (close box first, all bounds included).
PanelArea panelHitArea(int x, int y);

// The message's 16-bit pointer coordinates (taken as unsigned) in design units.
int toDesignUnit(uint32_t coordinate16, float scale);

// Mouse move: hoverIndex follows the pointer; true when it changed (repaint).
bool panelMouseMove(UpdatePanelState& panel, int x, int y);

enum class PressOutcome { Nothing, Answered, StartDrag };
// Left press: an area answers (done); other presses at y <= 43 drag the panel.
PressOutcome panelMousePress(UpdatePanelState& panel, int x, int y);

enum class PanelKey { Escape, Return, Other };
// Escape closes (2), Return asks for the updater (6); true when the panel answered.
bool panelKeyDown(UpdatePanelState& panel, PanelKey key);

// Design units to pixels for a work area of width x height pixels at `dpi`.
float computePanelScale(int workWidth, int workHeight, int dpi);

// The window's size in pixels at a scale.
int panelPixelWidth(float scale);
int panelPixelHeight(float scale);

// The whole picture in design units (the canvas carries the scale).
void paintUpdatePanel(korven::draw::Canvas& c, const UpdatePanelState& panel);

}  // namespace KorvenUpdateShield

// A host of the integration control, as the program tests and the soak play
// it in their own process: the control made and advised, the areas of the
// program's sketch walked, and a message box that the program shows while
// the host waits in a call answered from a thread of its own.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "control/PVornInterfaces.h"
#include "platform/com.h"
#include "platform/window.h"

class Bstr {
public:
    explicit Bstr(const char16_t* text) : text_(SysAllocString(text)) {}
    ~Bstr() { SysFreeString(text_); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    operator BSTR() const { return text_; }

private:
    BSTR text_;
};

// The control, its events going to the sink; null when it cannot be made.
inline IPVornIC3* MakeControl(IDispatch& sink)
{
    IPVornIC3* control = nullptr;
    if (CoCreateInstance(CLSID_BrenkIC, nullptr, CLSCTX_INPROC_SERVER, IID_IPVornIC3,
                         reinterpret_cast<void**>(&control)) != S_OK ||
        !control)
        return nullptr;
    IConnectionPointContainer* container = nullptr;
    IConnectionPoint* point = nullptr;
    DWORD cookie = 0;
    if (control->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)) == S_OK) {
        if (container->FindConnectionPoint(DIID__IPVornICEvents2, &point) == S_OK) {
            point->Advise(&sink, &cookie);
            point->Release();
        }
        container->Release();
    }
    return control;
}

// One area as the host reads it.
struct HostArea {
    std::u16string code;
    std::u16string name;
    double size = 0;
    double perimeter = 0;
    LONG page = 0;
};

inline std::u16string TakeText(BSTR text)
{
    std::u16string taken = text ? text : u"";
    SysFreeString(text);
    return taken;
}

inline HostArea ReadHostArea(IVORN_AreaObject3& object)
{
    HostArea area;
    BSTR text = nullptr;
    object.get_Code(&text);
    area.code = TakeText(text);
    text = nullptr;
    object.get_Name(&text);
    area.name = TakeText(text);
    object.get_Size(&area.size);
    object.get_Perimeter(&area.perimeter);
    object.get_Page(&area.page);
    return area;
}

// The areas of the sketch data the control holds, walked as a host walks
// them: FindFirstArea, then FindNextArea while AreaSuccess. The walk stops
// after the limit, which a sound walk never reaches.
inline std::vector<HostArea> WalkAreas(IPVornIC3& control, std::size_t limit = 100000)
{
    std::vector<HostArea> areas;
    IVORN_AreaObject3* area = nullptr;
    control.FindFirstArea(&area);
    for (VARIANT_BOOL found = 0; area && control.get_AreaSuccess(&found) == S_OK && found && areas.size() < limit;) {
        areas.push_back(ReadHostArea(*area));
        area->Release();
        area = nullptr;
        control.FindNextArea(&area);
    }
    if (area)
        area->Release();
    return areas;
}

// Answers a message box of the caption that the program shows while this
// thread waits in one of the control's calls: from a thread of its own, as
// a tap on its button would, once, within the limit.
class LaterAnswer {
public:
    LaterAnswer(const char16_t* caption, int button, std::chrono::milliseconds limit = std::chrono::seconds(30))
        : thread_([this, caption, button, limit] {
              const auto deadline = std::chrono::steady_clock::now() + limit;
              while (!stop_ && std::chrono::steady_clock::now() < deadline) {
                  if (HWND box = FindWindowW(nullptr, caption)) {
                      PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, 0), 0);
                      answered_ = true;
                      return;
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
          })
    {
    }
    ~LaterAnswer()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    LaterAnswer(const LaterAnswer&) = delete;
    LaterAnswer& operator=(const LaterAnswer&) = delete;

    // Waits for the answer or the limit.
    bool Answered()
    {
        if (thread_.joinable())
            thread_.join();
        return answered_;
    }

private:
    std::atomic<bool> answered_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

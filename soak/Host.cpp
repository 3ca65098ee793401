/*
 * Keeps one COM control from the first Connect until destruction and passes the calls on to it;
 * until it is made, they return E_FAIL, nullopt or -1.
 */
#include "soak/Host.h"

#include <optional>

#include "platform/dialog.h"

Host::Host() : initialised_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED) == S_OK) {}

Host::~Host()
{
    // The control is released before unused libraries are unloaded, and both come before COM is
    // closed.
    if (control_)
        control_->Release();
    CoFreeUnusedLibraries();
    if (initialised_)
        CoUninitialize();
}

bool Host::Connect()
{
    // A repeated Connect reuses the control already made.
    if (!control_)
        control_ = MakeControl(sink_);
    return control_ && control_->OpenVorn() == S_OK && control_->Connect() == S_OK;
}

std::optional<std::vector<HostArea>> Host::Areas()
{
    if (!control_ || control_->SketchData() != S_OK)
        return std::nullopt;
    sink_.received.clear();
    return WalkAreas(*control_);
}

long Host::Pages()
{
    LONG pages = -1;
    if (control_)
        control_->get_SketchPages(&pages);
    return pages;
}

HRESULT Host::NewSketch(int saveAnswer)
{
    if (!control_)
        return E_FAIL;
    // Both answers are set up before the call, which waits on the question, and last until it
    // returns.
    LaterAnswer answer(u"Save?", saveAnswer);
    // A sketch without a name asks for one when Yes saves it; none is given.
    LaterAnswer name(u"Save As", IDCANCEL);
    return control_->NewSketch();
}

HRESULT Host::LoadSketch(const std::u16string& path, int saveAnswer)
{
    if (!control_)
        return E_FAIL;
    LaterAnswer answer(u"Save?", saveAnswer);
    LaterAnswer name(u"Save As", IDCANCEL);
    return control_->LoadSketch(Bstr(path.c_str()));
}

// The sound player's part in the display's life.
#pragma once

namespace display {

// Lets go of the audio device before the display shuts the desktop's
// audio down.
void CloseSound();

} // namespace display

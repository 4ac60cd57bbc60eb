#pragma once

// Must run before JUCE initialises: plug-ins and the host share one X connection per thread.
void prepareX11ForHosting();

#pragma once
// Where the program's MIDI ports come from. The real systems live in two small
// modules built and installed with the programs, nolv-midi-jack.so (libjack) and
// nolv-midi-alsa.so (RtMidi, the ALSA library), each loaded the first time its
// system is asked, so a start that touches no port loads none of those
// libraries, and sending to JACK needs no ALSA library. They are looked for
// beside the program (the build tree) and in the program's installed library
// folder, never anywhere else.

#include <QString>

#include "midi/port_system.hpp"

namespace nolv::midi {

// The port system in use: the one a test put in place, else both modules (each
// loaded when its system is first asked; one that cannot be loaded says why in
// every listing and open).
PortSystem& Ports();

// Every output port of both systems: Ports().list().
PortListing ListOutputPorts();
// Every input port of both systems: Ports().listInputs().
PortListing ListInputPorts();

// Whether a module has been loaded into this process.
bool PortModuleLoaded();

// Tests: `system` in place of the module until called again with nullptr.
void UsePorts(PortSystem* system);

// Tests outside the programs' folder: the folder to load the modules from
// instead. Only before the first port is listed or opened.
void SetPortModuleFolder(const QString& path);

}  // namespace nolv::midi

#pragma once

// One gate that long work passes between two of its steps (a track load, an export, a copy, an
// erase, a mix, a stem run), so that a test, or the scenario driver on the simulated platform, can
// hold that work still and look at what happens meanwhile: a shutdown, a stick pulled, a screen
// destroyed. It is open unless someone closes it, and nothing in the product ever does: open, `Pass`
// costs one atomic load. Any thread may call every function; a worker held here wakes as soon as the
// gate opens again, from whichever thread opens it.
class PauseGate
{
public:
    // Returns at once while the gate is open; while it is closed, waits until it opens.
    static void Pass();
    static void Close();
    static void Open();
    static bool IsClosed();
    // How many threads wait in `Pass` now, so a test knows that its worker has reached the gate.
    static int Waiting();

private:
    PauseGate() = delete;
};

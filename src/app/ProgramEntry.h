#pragma once

// The program's end: what follows the last pass of the event loop. On the device "reboot" and
// "poweroff" are started detached, and the program does not wait for them; on the simulated platform
// they are only logged, so that no test or desktop run ever stops the machine it runs on.
void restart();
void reboot();
void shutdown();

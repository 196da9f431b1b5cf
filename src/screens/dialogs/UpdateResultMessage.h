#pragma once

class DialogControllerMessage;

// The report of a system update applied before this start: the INI file "update.result" of the
// application directory (group "update", key "status"), left by the update and read once. The
// application pushes the message over its first screen.
class UpdateResultMessage
{
public:
    // No file: null. Otherwise the file is removed, whatever it held, and the message is returned
    // (without parent or countdown): "success" exactly gives the success text with the valid button,
    // anything else, a missing key or a damaged file the error text with the cancel button.
    static DialogControllerMessage* take();

private:
    UpdateResultMessage() = delete;
};

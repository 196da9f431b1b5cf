#pragma once

// The kind of a JSON document file, a bit flag so that `AbstractFileHandler::handlers` can take a mask
// of several kinds.
class FileCategory
{
public:
    enum Category {
        Settings = 2, // the language document "TranslateManager", "settings.json"
        Projects = 4, // "projects.json"
        AudioInterface = 16 // "audioInterfaceManager.json"
    };

private:
    FileCategory() = delete;
};

#pragma once

// Registers the compiled-in translations (":/languages/EN.qm" ...). A resource inside a static library
// is only reachable once this has run; calling it again does no harm.
void cantoraInitLanguageResources();

// The converter's resource table.
#pragma once

namespace lumo {

// Registers every resource of the program with the platform; call once at
// start-up, before the first dialog or icon is loaded.
void RegisterConverterResources();

} // namespace lumo

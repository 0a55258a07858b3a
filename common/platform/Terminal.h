#pragma once

namespace Platform
{
// Whether standard error is a terminal that shows a line redrawn in place ("\r" and "ESC [K"); on
// Windows it also turns on the console's handling of those sequences.
bool StandardErrorIsTerminal();
} // namespace Platform

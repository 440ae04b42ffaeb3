#pragma once

// Whether the device is an iPhone 4 or 4S (machine identifiers "iPhone3,1",
// "iPhone3,2", "iPhone3,3" and "iPhone4,1"); the identifier is read once per
// process.
bool isIPhone4Or4S();

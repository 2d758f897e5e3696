#pragma once

// The program's version text; the private data directory is named after it.
inline constexpr char kAppVersion[] = "Core.1.5.20190706.48";

.pragma library
// The console's one theme: colours, sizes and type scale shared by every screen.

// Navigation and accents
var active = "#4184F4"
var activeHover = "#5A96F6"
var activePressed = "#2F6FDB"
var activeTint = "#EAF1FE"
var inactive = "#4A4D5B"

// Surfaces
var windowBackground = "#F3F5F9"
var surface = "#FFFFFF"
var surfaceAlt = "#F7F8FB"
var border = "#E3E6ED"
var divider = "#EDEFF3"
var scrim = "#66000000"
var shadow = "#50000000"

// Text
var textPrimary = "#1F2330"
var textSecondary = "#6B7080"
var textDisabled = "#A6AAB5"
var textOnAccent = "#FFFFFF"

// States
var success = "#22A06B"
var warning = "#F5A623"
var danger = "#E5484D"
var dangerHover = "#F06A6E"
var offlineBanner = "#FFF4E5"
var offlineBannerText = "#8A5300"

// Geometry
var navHeight = 71
var pageTop = 72
var windowInset = 10
var radius = 8
var radiusLarge = 12
var controlHeight = 36
var spacing = 8

// Type scale (pixels)
var fontSmall = 12
var fontBody = 14
var fontLabel = 15
var fontTitle = 18
var fontHeadline = 24

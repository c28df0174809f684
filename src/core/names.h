// The literal names that many classes share: file filters of the editor's file pickers, XML element and
// attribute names, configuration keys, path tokens and the display names under which reflected classes
// register their fields and events.
//
// The constants are constexpr C strings: they cost nothing to include and pass to both `const char*` and
// `const std::string&` parameters. Compare them as text (through std::string, std::strcmp or the XML
// node's NameIs), never as pointers. The two empty names are std::string objects, since they are
// returned by reference where a name is asked for and none is set.
#pragma once

#include <string>

namespace Tovik {

// ---- File filters of the localisation-text and font-definition settings ----
inline constexpr const char* kFilterLocalizationTexts = "Localization texts file (*.xml)";
// A label, then the patterns in parentheses; the filters of the editor's file pickers further down
// have the same shape.
inline constexpr const char* kFilterFontDefinitions = "Fonts definitions file (*.zullfont)";

// The configuration file is named after the executable with this extension.
inline constexpr const char* kConfigFileExtension = ".zull";

// ---- XML element and attribute names, configuration keys ----
inline constexpr const char* kXmlOption = "OPTION";
// The XML names are upper case and the display names below are mixed case. An exact comparison
// therefore keeps pairs such as "OBJECT" and "Object" or "VALUE" and "Value" apart, and a constant
// of one group can't replace its namesake in the other.
inline constexpr const char* kXmlName = "NAME";
inline constexpr const char* kXmlProperty = "PROPERTY";
inline constexpr const char* kXmlTriggers = "TRIGGERS";
inline constexpr const char* kXmlGroup = "GROUP";
inline constexpr const char* kXmlMultivalued = "MULTIVALUED";
inline constexpr const char* kXmlValue = "VALUE";
// A configuration key among the XML names; kConfigWideScreen stands further down. This one parts
// its words with an underscore, "WIDESCREEN" does not.
inline constexpr const char* kConfigCurrentLanguage = "CURRENT_LANGUAGE";
inline constexpr const char* kXmlHidden = "HIDDEN";
inline constexpr const char* kXmlObject = "OBJECT";
inline constexpr const char* kXmlSchema = "SCHEMA";
// Written as one word, like "CLASSNAME" and "EDITORONLY"; "CUSTOM_DATA" would not match it.
inline constexpr const char* kXmlCustomData = "CUSTOMDATA";
inline constexpr const char* kXmlHierarchy = "HIERARCHY";
inline constexpr const char* kXmlGuid = "GUID";
inline constexpr const char* kXmlClassName = "CLASSNAME";
// The display name kFieldEditorOnly is "Editor Only", with a space, so even a comparison that
// ignores case does not make the two equal.
inline constexpr const char* kXmlEditorOnly = "EDITORONLY";

// A field name registered by an action class.
inline constexpr const char* kFieldTypeLowerCase = "type";

// ---- Path tokens ----
// Folder names that directory walks skip.
inline constexpr const char* kPathCurrentFolder = ".";
// A directory listing can return "." and ".." among its entries. A recursive walk that entered "."
// would visit the same folder again and again, and one that entered ".." would climb out of the
// folder it was given.
inline constexpr const char* kPathParentFolder = "..";
// Subversion keeps its own records in this folder, so its contents are not part of the data that a
// walk looks for.
inline constexpr const char* kPathSvnFolder = ".svn";
// Path separators.
inline constexpr const char* kPathBackslash = "\\";
// Both separators are one character long, the backslash being doubled only as an escape in the
// source. Two of these constants can't be joined with +, since both are pointers: one side must be
// a std::string first, as in std::string(folder) + kPathSlash.
inline constexpr const char* kPathSlash = "/";
// The search pattern of a folder walk.
inline constexpr const char* kPathAllFiles = "*.*";
// The data-pack extension, without its dot.
inline constexpr const char* kPackExtension = "zul";
// The prefix that stands for the per-user data folder in a path.
inline constexpr const char* kProgramDataPrefix = "program_data:";

// ---- Display names of reflected fields and events ----
inline constexpr const char* kFieldAtlasCategory = "Atlas category";
// Capitals vary from name to name: here only the first word has one, while "Force Color" has two.
// An exact comparison needs the text as it stands, so use the constant and don't retype the name.
inline constexpr const char* kFieldExcludeFromAtlas = "Exclude from atlas";
inline constexpr const char* kFieldForceCommonGroup = "Force common group";
inline constexpr const char* kFieldContentNode = "Content Node";
inline constexpr const char* kFieldCaption = "Caption";
inline constexpr const char* kFieldColor = "Color";
inline constexpr const char* kFieldForceColor = "Force Color";
inline constexpr const char* kFieldStartColor = "Start Color";
inline constexpr const char* kFieldDuration = "Duration";
// "Enabled", "Active", "Visible" and "Shown" are four separate names, however close in sense; a
// lookup by one does not find a field registered under another.
inline constexpr const char* kFieldEnabled = "Enabled";
// Worded in the negative, like "No Texture Clamp" and "No glimmering", whereas "Allow Drag" and
// "Allow Tap" are worded in the positive. Code that moves from one kind of name to the other has
// to turn the sense round as well.
inline constexpr const char* kFieldNoInput = "No Input";
inline constexpr const char* kFieldAllowDrag = "Allow Drag";
inline constexpr const char* kFieldAllowTap = "Allow Tap";
inline constexpr const char* kFieldHideCursorOnGrab = "Hide cursor on grab";
inline constexpr const char* kFieldAllowGrab = "Allow Grab";
inline constexpr const char* kFieldTag = "Tag";
inline constexpr const char* kFieldFilename = "Filename";
inline constexpr const char* kFieldFontName = "Font Name";
inline constexpr const char* kFieldHeight = "Height";
inline constexpr const char* kFieldObject = "Object";
// This is also the beginning of "Playing Time", so compare the whole text: a test of the first
// seven characters would accept both.
inline constexpr const char* kFieldPlaying = "Playing";
inline constexpr const char* kFieldPlayingTime = "Playing Time";
inline constexpr const char* kFieldProperty = "Property";
inline constexpr const char* kFieldScale = "Scale";
// The words are joined by an underscore, not parted by a space.
inline constexpr const char* kFieldCEOnly = "CE_Only";
inline constexpr const char* kFieldSpaceWidth = "Space Width";
inline constexpr const char* kFieldVolume = "Volume";
inline constexpr const char* kFieldPan = "Pan";
// "Texture Name" and kFieldTexture's "Texture" are different names, and the first is also the
// beginning of the three names that end in (up), (down) and (over).
inline constexpr const char* kFieldTextureName = "Texture Name";
inline constexpr const char* kFieldTimeOffset = "Time Offset";
// Differs from kFieldTypeLowerCase only in its capital. An exact comparison tells "Type" from
// "type"; one that ignores case would merge them.
inline constexpr const char* kFieldType = "Type";
inline constexpr const char* kFieldVisible = "Visible";
inline constexpr const char* kFieldWidth = "Width";
inline constexpr const char* kFieldRotation = "Rotation";
inline constexpr const char* kFieldPivot = "Pivot";
inline constexpr const char* kFieldPosition = "Position";
inline constexpr const char* kFieldRelativeMove = "Relative Move";
// One word, unlike "Start Rotation", "Start Width", "Start Height" and "Start Color". Putting
// "Start " before "Position" therefore gives a text that does not match this name.
inline constexpr const char* kFieldStartPosition = "StartPosition";
inline constexpr const char* kFieldAlphaBlendMode = "Alpha Blend Mode";
// The text is also the end of "Alpha Blend Mode", so a search for it inside a name would find
// both.
inline constexpr const char* kFieldBlendMode = "Blend Mode";
inline constexpr const char* kFieldCoords = "Coords";
inline constexpr const char* kFieldNoTextureClamp = "No Texture Clamp";
// "Min Value" and "Max Value" are separate from the bare "Min" and "Max" further down; neither
// pair stands in for the other.
inline constexpr const char* kFieldMinValue = "Min Value";
inline constexpr const char* kFieldMaxValue = "Max Value";
inline constexpr const char* kFieldValue = "Value";
inline constexpr const char* kFieldTopArrowHeight = "Top Arrow Height";
inline constexpr const char* kFieldBottomArrowHeight = "Bottom Arrow Height";
inline constexpr const char* kFieldSliderHeight = "Slider Height";
inline constexpr const char* kFieldFlipBottomArrow = "Flip Bottom Arrow";
inline constexpr const char* kFieldTopArrowSource = "Top Arrow Source";
inline constexpr const char* kFieldBottomArrowSource = "Bottom Arrow Source";
inline constexpr const char* kFieldSliderSource = "Slider Source";
inline constexpr const char* kFieldBackgroundSource = "Background Source";
// Events share the kField prefix with fields, so the constant's name does not tell which of the
// two it is. Their texts are not uniform either: compare "On change value", "OnShow" and "On HO
// Item Found".
inline constexpr const char* kFieldOnChangeValue = "On change value";
inline constexpr const char* kFieldHorizontalMode = "Horizontal Mode";
inline constexpr const char* kFieldStep = "Step";
inline constexpr const char* kFieldWrapBarUV = "Wrap Bar UV";
inline constexpr const char* kFieldTopMargin = "Top Margin";
inline constexpr const char* kFieldBottomMargin = "Bottom Margin";
inline constexpr const char* kFieldLeftMargin = "Left Margin";
inline constexpr const char* kFieldRightMargin = "Right Margin";
inline constexpr const char* kFieldBarSource = "Bar Source";
inline constexpr const char* kFieldForegroundSource = "Foreground Source";
inline constexpr const char* kFieldHorizontalAlign = "Horizontal Align";
inline constexpr const char* kFieldVerticalAlign = "Vertical Align";
inline constexpr const char* kFieldPressed = "Pressed";
inline constexpr const char* kFieldTextColor = "Text Color";
inline constexpr const char* kFieldImageColor = "Image Color";
inline constexpr const char* kFieldColorTexture = "Color texture";
inline constexpr const char* kFieldState = "State";
inline constexpr const char* kFieldTimeMultiplier = "Time Multiplier";
inline constexpr const char* kFieldEffectFile = "Effect File";
inline constexpr const char* kFieldRotationSpeed = "Rotation Speed";
inline constexpr const char* kFieldLifeTime = "Life Time";
inline constexpr const char* kFieldGravity = "Gravity";
inline constexpr const char* kFieldMaxParticles = "Max Particles";
// The same two words as in kFieldOffsetStart, in the other order: "Start Offset" here, "Offset
// Start" there. They are different names and easy to swap by mistake.
inline constexpr const char* kFieldStartOffset = "Start Offset";
inline constexpr const char* kFieldParticleFrequency = "Particle Frequency";
inline constexpr const char* kFieldTexture = "Texture";
inline constexpr const char* kFieldWorldSpace = "World Space";
inline constexpr const char* kFieldShape = "Shape";
inline constexpr const char* kFieldEmitOnEdge = "Emit On Edge";
// The first Field is the prefix that these constants share, the second belongs to the text "Field
// Size". kFieldSize is the plain "Size".
inline constexpr const char* kFieldFieldSize = "Field Size";
inline constexpr const char* kFieldInitialSpeed = "Initial Speed";
inline constexpr const char* kFieldSize = "Size";
inline constexpr const char* kFieldInitialDirection = "Initial Direction";
// Begins with the whole of "Initial Direction", so the two are told apart only when the comparison
// runs to the end of the text.
inline constexpr const char* kFieldInitialDirectionType = "Initial Direction Type";
inline constexpr const char* kFieldDumpForce = "Dump Force";
inline constexpr const char* kFieldPerAxis = "Per Axis";
inline constexpr const char* kFieldMin = "Min";
inline constexpr const char* kFieldMax = "Max";
inline constexpr const char* kFieldUseCurve = "Use Curve";
inline constexpr const char* kFieldUseRandom = "Use Random";
inline constexpr const char* kFieldForwardDirection = "Forward direction";
inline constexpr const char* kFieldAutostart = "Autostart";
// Extends "Autostart" by a word, and both are names in their own right; a prefix test would take
// this one for the shorter.
inline constexpr const char* kFieldAutostartOnce = "Autostart Once";
inline constexpr const char* kFieldOffsetStart = "Offset Start";
inline constexpr const char* kFieldOffsetStartTime = "Offset Start Time";
inline constexpr const char* kFieldPivotInCenter = "Pivot In Center";
inline constexpr const char* kFieldPreviewFrame = "Preview Frame";
inline constexpr const char* kFieldLineSpacing = "Line Spacing";
// kFieldAutoDeleteLowerCase holds "Auto delete", which differs only in the d. Both spellings are
// in the list, so a class must be asked for the one it registered.
inline constexpr const char* kFieldAutoDelete = "Auto Delete";
inline constexpr const char* kFieldTopLeft = "Top left";
inline constexpr const char* kFieldBottomRight = "Bottom right";
// The part in parentheses belongs to the name, including the space before it. Without it the text
// would be that of kFieldTextureName.
inline constexpr const char* kFieldTextureNameUp = "Texture Name (up)";
inline constexpr const char* kFieldTextureNameDown = "Texture Name (down)";
inline constexpr const char* kFieldTextureNameOver = "Texture Name (over)";
inline constexpr const char* kFieldToggled = "Toggled";
inline constexpr const char* kFieldProportionalRandom = "Proportional Random";
inline constexpr const char* kFieldCursorContextText = "Cursor Context Text";
inline constexpr const char* kFieldCursorContextColor = "Cursor Context Color";
inline constexpr const char* kFieldCustomPreset = "Custom Preset";
inline constexpr const char* kFieldChecked = "Checked";
inline constexpr const char* kFieldShown = "Shown";
// "FirstEnter" and "FirstEnterPassed" have no spaces, unlike the names around them, and the first
// is the beginning of the second.
inline constexpr const char* kFieldFirstEnter = "FirstEnter";
inline constexpr const char* kFieldFirstEnterPassed = "FirstEnterPassed";
inline constexpr const char* kFieldNoGlimmering = "No glimmering";
inline constexpr const char* kFieldTurnOffGlimmeringAfterVisit = "Turn off glimmering after visit";
inline constexpr const char* kFieldMaxWidth = "Max Width";
inline constexpr const char* kFieldText = "Text";
inline constexpr const char* kFieldPixelWidth = "Pixel Width";
inline constexpr const char* kFieldValidCharset = "Valid Charset";
inline constexpr const char* kFieldTimeIndicator = "Time indicator";
inline constexpr const char* kFieldTime = "Time";
inline constexpr const char* kFieldInitialized = "Initialized";
// One letter apart from kFieldForceScenarioTime: "Forced scenario time" here, "Force scenario
// time" there. The edit distance is 1, so the eye slips over it, but they are two names.
inline constexpr const char* kFieldForcedScenarioTime = "Forced scenario time";
inline constexpr const char* kFieldAutoDeleteLowerCase = "Auto delete";
inline constexpr const char* kFieldBackgroundTexture = "Background Texture";
inline constexpr const char* kFieldAutoLoop = "Auto loop";
inline constexpr const char* kFieldForceScenarioTime = "Force scenario time";
inline constexpr const char* kFieldParticleEffectMode = "Particle effect mode";
inline constexpr const char* kFieldActive = "Active";
inline constexpr const char* kFieldTimer = "Timer";
inline constexpr const char* kFieldLooped = "Looped";
// Written without a space, whereas "Repeat Left" has one.
inline constexpr const char* kFieldTimeLeft = "TimeLeft";
inline constexpr const char* kFieldTarget = "Target";
inline constexpr const char* kFieldZoomRoot = "Zoom Root";
inline constexpr const char* kFieldExpiredCounter = "Expired Counter";
inline constexpr const char* kFieldCursor = "Cursor";
inline constexpr const char* kFieldIntervalVar = "Interval Var";
inline constexpr const char* kFieldRepeatCount = "Repeat Count";
inline constexpr const char* kFieldRepeatLeft = "Repeat Left";
inline constexpr const char* kFieldHideTarget = "Hide Target";
inline constexpr const char* kFieldStartRotation = "Start Rotation";
inline constexpr const char* kFieldStartWidth = "Start Width";
inline constexpr const char* kFieldStartHeight = "Start Height";
inline constexpr const char* kFieldShared = "Shared";
// The capital U inside "StartUp" is part of the text; "Startup Hierarchy" would fail an exact
// comparison.
inline constexpr const char* kFieldStartUpHierarchy = "StartUp Hierarchy";
inline constexpr const char* kFieldHitmapFile = "Hitmap file";
inline constexpr const char* kFieldHitmapGenerationBase = "Hitmap generation base";
inline constexpr const char* kFieldGenerateHitmap = "Generate hitmap";
inline constexpr const char* kFieldGenerationQuality = "Generation quality";
inline constexpr const char* kFieldEnableMagnifying = "Enable magnifying";
inline constexpr const char* kFieldMaxZoom = "Max zoom";
// Longer than "Max zoom" by one word; the two are separate names.
inline constexpr const char* kFieldMaxZoomFactor = "Max zoom factor";
inline constexpr const char* kFieldAllowDeformation = "Allow deformation";
inline constexpr const char* kFieldAllowUserDragging = "Allow user dragging";
inline constexpr const char* kFieldAllowUserZooming = "Allow user zooming";
// Here "Start position" is two words, while kFieldStartPosition is "StartPosition".
inline constexpr const char* kFieldStartPositionAlign = "Start position align";
inline constexpr const char* kFieldPlaysMechanicsSounds = "Plays mechanics sounds";
inline constexpr const char* kFieldSilenceTime = "Silence time";
inline constexpr const char* kFieldTransformation = "Transformation";
inline constexpr const char* kFieldEditorOnly = "Editor Only";
inline constexpr const char* kFieldZoomingOptions = "Zooming options";
inline constexpr const char* kFieldVisibleRect = "Visible rect";
inline constexpr const char* kFieldOnShow = "OnShow";
inline constexpr const char* kFieldOnFirstShow = "OnFirstShow";
inline constexpr const char* kFieldOnHide = "OnHide";
// "OnHide" and "OnHiding" are two events; neither text contains the other.
inline constexpr const char* kFieldOnHiding = "OnHiding";
inline constexpr const char* kFieldOnExpired = "OnExpired";
inline constexpr const char* kFieldPageNumberType = "Page number type";
inline constexpr const char* kFieldActiveTitleFontStyle = "Active title font style";
// With case ignored, this text contains the whole of "Active title font style", since "Inactive"
// ends in "active". A loose search for the active style would therefore find the inactive one too;
// the same holds for the two desc names below.
inline constexpr const char* kFieldInactiveTitleFontStyle = "Inactive title font style";
inline constexpr const char* kFieldInactiveDescFontStyle = "Inactive desc font style";
inline constexpr const char* kFieldActiveDescFontStyle = "Active desc font style";
inline constexpr const char* kFieldBlockZooming = "Block zooming";
inline constexpr const char* kFieldHOItemName = "HO Item name";
inline constexpr const char* kFieldItemFoundScenario = "Item found scenario";
inline constexpr const char* kFieldFlyingItemParticle = "Flying item particle";
// The beginning of "Item found scenario", and distinct from the event name "On HO Item Found",
// which differs in its capitals as well as its first words.
inline constexpr const char* kFieldItemFound = "Item found";
inline constexpr const char* kFieldItemActive = "Item active";
inline constexpr const char* kFieldItemDifficulty = "Item difficulty";
inline constexpr const char* kFieldOnHOItemFound = "On HO Item Found";
// The literal moves to a second line only for its length; the text is one line with single spaces.
inline constexpr const char* kFieldOnHOItemFinishedFlightToInventory =
    "On HO Item Finished Flight To Inventory";
inline constexpr const char* kFieldHORequiredItemsCount = "HO Required Items count";
// The three instance names end in Started, Paused and Finished, but the game names further down
// end in Start, Paused and Finished. Replacing "Instance" with "Game" in a text therefore works
// for two of them and fails for the first.
inline constexpr const char* kFieldOnHOInstanceStarted = "On HO Instance Started";
inline constexpr const char* kFieldOnHOInstancePaused = "On HO Instance Paused";
inline constexpr const char* kFieldOnHOInstanceFinished = "On HO Instance Finished";
inline constexpr const char* kFieldItemNameSpacing = "Item name spacing";
inline constexpr const char* kFieldMaxLineSpacing = "Max line spacing";
inline constexpr const char* kFieldMinLineSpacing = "Min line spacing";
inline constexpr const char* kFieldOnHOGameFinished = "On HO Game Finished";
inline constexpr const char* kFieldOnHOGameStart = "On HO Game Start";
inline constexpr const char* kFieldOnHOGamePaused = "On HO Game Paused";
// Spelt "Ho" here, while the other names have "HO"; an exact comparison needs the small o.
inline constexpr const char* kFieldSpeedOfHoItem = "Speed of Ho Item";
inline constexpr const char* kFieldFont = "Font";
inline constexpr const char* kFieldNotFoundItemsColor = "Not found items color";
// With case ignored, "Not found items color" contains this text, so a loose search would confuse
// the two colours.
inline constexpr const char* kFieldFoundItemsColor = "Found items color";
inline constexpr const char* kFieldHOHintScenario = "HO hint scenario";
inline constexpr const char* kFieldItemHintScenario = "Item hint scenario";
inline constexpr const char* kFieldGlimmeringScenario = "Glimmering scenario";
inline constexpr const char* kFieldGlimmeringDeltaTime = "Glimmering delta time";
inline constexpr const char* kFieldHintInvoked = "Hint invoked";
// These four minigame names and "Hint invoked" have no "On" in front, unlike "On level enter"
// below, so a test for that prefix does not pick them out.
inline constexpr const char* kFieldMinigameStarted = "Minigame started";
inline constexpr const char* kFieldMinigameStopped = "Minigame stopped";
inline constexpr const char* kFieldMinigameFinished = "Minigame finished";
inline constexpr const char* kFieldMinigameSkipped = "Minigame skipped";
inline constexpr const char* kFieldOnLevelEnter = "On level enter";
inline constexpr const char* kFieldOnEnterOnlyOnce = "On enter only once";

// The class name under which the project finds its cursor object.
inline constexpr const char* kCursorObjectClass = "CCursorObject";
// A configuration key.
inline constexpr const char* kConfigWideScreen = "WIDESCREEN";
// The folder that the resource reports are written into.
inline constexpr const char* kDumpsFolder = "dumps/";

// ---- File filters of the editor's file pickers ----
inline constexpr const char* kFilterImages =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image (*.zullimage);;"
    "All image formats (*.dds *.jpg *.jpeg *.png)";
// A single filter needs no separator; where a constant holds several, as kFilterImages does, ";;"
// parts them.
inline constexpr const char* kFilterCursors = "Cur (*.cur)";
inline constexpr const char* kFilterEffects = "Effect (*.tovikeffect)";
inline constexpr const char* kFilterMaps = "ZULL map (*.zullmap)";
// The same text as one of the entries inside kFilterImages. A change to the extension has to be
// made in both places.
inline constexpr const char* kFilterAnimatedImages = "ZULL image (*.zullimage)";
// Three entries: the first takes both extensions together, the other two take one each. A new
// sound format would need its pattern in the first entry as well as an entry of its own.
inline constexpr const char* kFilterSounds = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";

// ---- Empty names, returned by reference where a name is asked for and none is set ----
inline const std::string kEmptyString;
// Being inline, it is one object for the whole program, so a reference to it stays valid after the
// function that returned it ends. A const char* constant would not do here: returning it as const
// std::string& would bind the reference to a temporary that is gone once the function returns.
inline const std::string kEmptyName;

} // namespace Tovik

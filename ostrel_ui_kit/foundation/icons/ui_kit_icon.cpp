#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <memory>

namespace ostrel_ui_kit {
namespace {

struct NamedGlyph {
  const char* name;
  char32_t codePoint;
};

// Icon names with the code point of the icon font's glyph; 0 marks a glyph whose number we
// do not have (the picture is still found by name).
const NamedGlyph kNames[] = {
    {"Aperture", 0xE2DF},
    {"ArrowDown", 0xF063},
    {"ArrowDownArrowUp", 0x0000},
    {"ArrowDownLeftAndArrowUpRightToCenter", 0x0000},
    {"ArrowDownWideShort", 0xF160},
    {"ArrowLeft", 0xF060},
    {"ArrowPointer", 0xF245},
    {"ArrowRight", 0xF061},
    {"ArrowRightFromBracket", 0xF08B},
    {"ArrowRightLong", 0xF178},
    {"ArrowRotateLeft", 0xF0E2},
    {"ArrowRotateRight", 0xF01E},
    {"ArrowTurnDown", 0xF149},
    {"ArrowTurnUp", 0xF148},
    {"ArrowUp", 0xF062},
    {"ArrowUpArrowDown", 0x0000},
    {"ArrowUpFromBracket", 0xE09A},
    {"ArrowUpRight", 0x0000},
    {"ArrowUpRightAndArrowDownLeftFromCenter", 0x0000},
    {"ArrowUpRightFromSquare", 0xF08E},
    {"ArrowsLeftRight", 0xF07E},
    {"ArrowsMaximize", 0x0000},
    {"ArrowsMinimize", 0x0000},
    {"ArrowsRotate", 0xF021},
    {"ArrowsToDot", 0xE4BE},
    {"ArrowsUpDown", 0xF07D},
    {"ArrowsUpDownLeftRight", 0xF047},
    {"Backward", 0xF04A},
    {"BackwardStep", 0xF048},
    {"BadgeCheck", 0x0000},
    {"BallotCheck", 0x0000},
    {"Ban", 0xF05E},
    {"Bars", 0xF0C9},
    {"BarsFilter", 0x0000},
    {"BarsProgress", 0xF828},
    {"BatteryBolt", 0x0000},
    {"BatteryFull", 0xF240},
    {"Bell", 0xF0F3},
    {"BezierCurve", 0xF55B},
    {"Bicycle", 0xF206},
    {"Bolt", 0xF0E7},
    {"BoltLightning", 0xE0B7},
    {"Book", 0xF02D},
    {"BookOpen", 0xF518},
    {"BookOpenCover", 0x0000},
    {"BookUser", 0x0000},
    {"Books", 0x0000},
    {"BorderAll", 0xF84C},
    {"BorderNone", 0xF850},
    {"BoxArchive", 0xF187},
    {"BoxOpen", 0xF49E},
    {"BracketSquare", 0x0000},
    {"BracketSquareRight", 0x0000},
    {"Brain", 0xF5DC},
    {"BrainCircuit", 0x0000},
    {"Bridge", 0xE4C8},
    {"Briefcase", 0xF0B1},
    {"Brightness", 0x0000},
    {"Bug", 0xF188},
    {"Building", 0xF1AD},
    {"BuildingCircleXmark", 0xE4D4},
    {"BuildingColumns", 0xF19C},
    {"Buildings", 0x0000},
    {"Bullhorn", 0xF0A1},
    {"Bullseye", 0xF140},
    {"BullseyeArrow", 0x0000},
    {"Burger", 0xF805},
    {"BusinessTime", 0xF64A},
    {"CakeCandles", 0xF1FD},
    {"Calculator", 0xF1EC},
    {"Calendar", 0xF133},
    {"CalendarCheck", 0xF274},
    {"CalendarDay", 0xF783},
    {"CalendarWeek", 0xF784},
    {"Camera", 0xF030},
    {"CameraRotate", 0xE0D8},
    {"CameraSlash", 0x0000},
    {"CameraViewfinder", 0x0000},
    {"Car", 0xF1B9},
    {"CarSide", 0xF5E4},
    {"CardsBlank", 0x0000},
    {"CaretDown", 0xF0D7},
    {"CaretRight", 0xF0DA},
    {"CaretUp", 0xF0D8},
    {"CartShopping", 0xF07A},
    {"ChampagneGlasses", 0xF79F},
    {"ChartColumn", 0xE0E3},
    {"ChartKanban", 0x0000},
    {"ChartLine", 0xF201},
    {"ChartMixed", 0x0000},
    {"ChartPie", 0xF200},
    {"ChartScatter3d", 0x0000},
    {"ChartSimple", 0xE473},
    {"ChartUser", 0x0000},
    {"Check", 0xF00C},
    {"ChevronDown", 0xF078},
    {"ChevronLeft", 0xF053},
    {"ChevronRight", 0xF054},
    {"ChevronUp", 0xF077},
    {"ChevronsDown", 0x0000},
    {"ChevronsLeft", 0x0000},
    {"ChevronsRight", 0x0000},
    {"ChevronsUp", 0x0000},
    {"Circle", 0xF111},
    {"CircleBolt", 0x0000},
    {"CircleCheck", 0xF058},
    {"CircleDashed", 0x0000},
    {"CircleDollar", 0x0000},
    {"CircleDot", 0xF192},
    {"CircleExclamation", 0xF06A},
    {"CircleExclamationCheck", 0x0000},
    {"CircleHalfStroke", 0xF042},
    {"CircleInfo", 0xF05A},
    {"CirclePause", 0xF28B},
    {"CirclePlay", 0xF144},
    {"CircleQuestion", 0xF059},
    {"CircleSmall", 0x0000},
    {"CircleUser", 0xF2BD},
    {"CircleVideo", 0x0000},
    {"CircleXmark", 0xF057},
    {"Clapperboard", 0xE131},
    {"ClapperboardPlay", 0x0000},
    {"Clipboard", 0xF328},
    {"ClipboardCheck", 0xF46C},
    {"ClipboardList", 0xF46D},
    {"Clock", 0xF017},
    {"ClockRotateLeft", 0xF1DA},
    {"Clone", 0xF24D},
    {"Cloud", 0xF0C2},
    {"CloudArrowUp", 0xF0EE},
    {"CloudCheck", 0x0000},
    {"CloudMoon", 0xF6C3},
    {"CloudSun", 0xF6C4},
    {"Code", 0xF121},
    {"CodeBranch", 0xF126},
    {"CodeCommit", 0xF386},
    {"CodeCompare", 0xE13A},
    {"CodeFork", 0xE13B},
    {"CodeMerge", 0xF387},
    {"Coins", 0xF51E},
    {"Command", 0x0000},
    {"CommentDots", 0xF4AD},
    {"CommentExclamation", 0x0000},
    {"Comments", 0xF086},
    {"Compass", 0xF14E},
    {"Compress", 0xF066},
    {"Copy", 0xF0C5},
    {"CreditCard", 0xF09D},
    {"Crop", 0xF125},
    {"CropSimple", 0xF565},
    {"Crosshairs", 0xF05B},
    {"Crown", 0xF521},
    {"CrystalBall", 0x0000},
    {"Cube", 0xF1B2},
    {"Cubes", 0xF1B3},
    {"Database", 0xF1C0},
    {"DeleteLeft", 0xF55A},
    {"Desktop", 0xF390},
    {"DiagramNested", 0x0000},
    {"DiagramNext", 0xE476},
    {"DiagramPredecessor", 0xE477},
    {"DiagramProject", 0xF542},
    {"Diamond", 0xF219},
    {"DollarSign", 0x0024},
    {"DownFromDottedLine", 0x0000},
    {"DownToLine", 0x0000},
    {"Download", 0xF019},
    {"DrawCircle", 0x0000},
    {"DrawPolygon", 0xF5EE},
    {"DrawSquare", 0xF5EF},
    {"DroneFront", 0x0000},
    {"DropletSlash", 0xF5C7},
    {"EarthAmericas", 0xF57D},
    {"Ellipsis", 0xF141},
    {"EllipsisStroke", 0x0000},
    {"EllipsisVertical", 0xF142},
    {"EmptySet", 0x0000},
    {"Envelope", 0xF0E0},
    {"EnvelopeOpenDollar", 0x0000},
    {"EnvelopeOpenText", 0xF658},
    {"Equals", 0x003D},
    {"Eraser", 0xF12D},
    {"Exclamation", 0x0021},
    {"Expand", 0xF065},
    {"Eye", 0xF06E},
    {"EyeLowVision", 0xF2A8},
    {"EyeSlash", 0xF070},
    {"FaceConfused", 0x0000},
    {"FaceGrinHearts", 0xF584},
    {"FaceHeadBandage", 0x0000},
    {"FaceSadTear", 0xF5B4},
    {"FaceSmile", 0xF118},
    {"Fence", 0x0000},
    {"File", 0xF15B},
    {"FileBinary", 0x0000},
    {"FileCircleXmark", 0xE5A1},
    {"FileCode", 0xF1C9},
    {"FileExport", 0xF56E},
    {"FileImage", 0xF1C5},
    {"FileImport", 0xF56F},
    {"FileInvoice", 0xF570},
    {"FileInvoiceDollar", 0xF571},
    {"FileLines", 0xF15C},
    {"FileSignature", 0xF573},
    {"FileSlash", 0x0000},
    {"FileVideo", 0xF1C8},
    {"FillDrip", 0xF576},
    {"Film", 0xF008},
    {"FilmSlash", 0x0000},
    {"Films", 0x0000},
    {"Filter", 0xF0B0},
    {"FilterCircleXmark", 0xE17B},
    {"Filters", 0x0000},
    {"Fingerprint", 0xF577},
    {"Fire", 0xF06D},
    {"FireFlameCurved", 0xF7E4},
    {"Flag", 0xF024},
    {"FlagSwallowtail", 0x0000},
    {"Flask", 0xF0C3},
    {"FloppyDisk", 0xF0C7},
    {"Folder", 0xF07B},
    {"FolderArrowUp", 0x0000},
    {"FolderOpen", 0xF07C},
    {"Folders", 0x0000},
    {"Football", 0xF44E},
    {"ForwardStep", 0xF051},
    {"Gamepad", 0xF11B},
    {"Gauge", 0xF624},
    {"Gear", 0xF013},
    {"Gears", 0xF085},
    {"Gem", 0xF3A5},
    {"Ghost", 0xF6E2},
    {"Gift", 0xF06B},
    {"Globe", 0xF0AC},
    {"GraduationCap", 0xF19D},
    {"GreaterThan", 0x003E},
    {"GreaterThanEqual", 0xF532},
    {"Grid2", 0x0000},
    {"GripLines", 0xF7A4},
    {"Hammer", 0xF6E3},
    {"Hand", 0xF256},
    {"HandFingersCrossed", 0x0000},
    {"HandHoldingDollar", 0xF4C0},
    {"HandPointer", 0xF25A},
    {"HardDrive", 0xF0A0},
    {"Hashtag", 0x0023},
    {"HeadSide", 0x0000},
    {"Heart", 0xF004},
    {"HeartCrack", 0xF7A9},
    {"HelmetSafety", 0xF807},
    {"Hourglass", 0xF254},
    {"HourglassClock", 0x0000},
    {"HourglassStart", 0xF251},
    {"House", 0xF015},
    {"HouseWindow", 0x0000},
    {"Image", 0xF03E},
    {"ImagePortrait", 0xF3E0},
    {"ImageSlash", 0xE1B7},
    {"Images", 0xF302},
    {"Industry", 0xF275},
    {"IndustryWindows", 0x0000},
    {"Infinity", 0xF534},
    {"InputPipe", 0x0000},
    {"InputText", 0x0000},
    {"Key", 0xF084},
    {"Keyboard", 0xF11C},
    {"Language", 0xF1AB},
    {"LaptopCode", 0xF5FC},
    {"Lasso", 0x0000},
    {"LayerGroup", 0xF5FD},
    {"LessThan", 0x003C},
    {"LessThanEqual", 0xF537},
    {"Lightbulb", 0xF0EB},
    {"Link", 0xF0C1},
    {"LinkHorizontal", 0x0000},
    {"LinkHorizontalSlash", 0x0000},
    {"LinkSimple", 0x0000},
    {"LinkSlash", 0xF127},
    {"List", 0xF03A},
    {"ListCheck", 0xF0AE},
    {"ListTimeline", 0x0000},
    {"ListTree", 0x0000},
    {"Loader", 0x0000},
    {"LocationArrow", 0xF124},
    {"LocationDot", 0xF3C5},
    {"LocationDotSlash", 0x0000},
    {"Lock", 0xF023},
    {"LockKeyhole", 0x0000},
    {"LockOpen", 0xF3C1},
    {"Magnet", 0xF076},
    {"MagnifyingGlass", 0xF002},
    {"MagnifyingGlassMinus", 0xF010},
    {"MagnifyingGlassPlus", 0xF00E},
    {"Map", 0xF279},
    {"MapLocationDot", 0xF5A0},
    {"Medal", 0xF5A2},
    {"Message", 0xF27A},
    {"MessageDots", 0x0000},
    {"MessageExclamation", 0x0000},
    {"MessageQuestion", 0x0000},
    {"Microchip", 0xF2DB},
    {"Microphone", 0xF130},
    {"MicrophoneSlash", 0xF131},
    {"Minus", 0xF068},
    {"Mobile", 0xF3CE},
    {"MobileRetro", 0xE527},
    {"MobileScreen", 0xF3CF},
    {"MoneyBillTransfer", 0xE528},
    {"MoneyBills", 0xE1F3},
    {"MoneyCheckDollarPen", 0x0000},
    {"MoneySimpleFromBracket", 0x0000},
    {"MonitorWaveform", 0x0000},
    {"Moon", 0xF186},
    {"Motorcycle", 0xF21C},
    {"Mountain", 0xF6FC},
    {"Mountains", 0x0000},
    {"NetworkWired", 0xF6FF},
    {"NotEqual", 0xF53E},
    {"Note", 0x0000},
    {"NoteSticky", 0xF249},
    {"ObjectGroup", 0xF247},
    {"ObjectSubtract", 0x0000},
    {"ObjectsAlignLeft", 0x0000},
    {"ObjectsColumn", 0x0000},
    {"Option", 0x0000},
    {"Paintbrush", 0xF1FC},
    {"PaintbrushPencil", 0x0000},
    {"Palette", 0xF53F},
    {"PaperPlane", 0xF1D8},
    {"PaperPlaneTop", 0x0000},
    {"Paperclip", 0xF0C6},
    {"Pause", 0xF04C},
    {"Pen", 0xF304},
    {"PenLine", 0x0000},
    {"PenNib", 0xF5AD},
    {"PenSlash", 0x0000},
    {"PenToSquare", 0xF044},
    {"Pencil", 0xF303},
    {"People", 0x0000},
    {"PeopleGroup", 0xE533},
    {"PeoplePants", 0x0000},
    {"Person", 0xF183},
    {"PersonArrowDownToLine", 0xE538},
    {"PersonArrowUpFromLine", 0xE539},
    {"PersonRays", 0xE54D},
    {"PhotoFilm", 0xF87C},
    {"PizzaSlice", 0xF818},
    {"Play", 0xF04B},
    {"Plus", 0x002B},
    {"PlusLarge", 0x0000},
    {"Question", 0x003F},
    {"RabbitRunning", 0x0000},
    {"Rainbow", 0xF75B},
    {"RankingStar", 0xE561},
    {"Receipt", 0xF543},
    {"RectangleTerminal", 0x0000},
    {"RectangleVertical", 0x0000},
    {"RectangleWide", 0x0000},
    {"Repeat", 0xF363},
    {"RightLeft", 0xF362},
    {"Road", 0xF018},
    {"RoadBarrier", 0xE562},
    {"Robot", 0xF544},
    {"RobotAstromech", 0x0000},
    {"Rocket", 0xF135},
    {"Rotate", 0xF2F1},
    {"RotateLeft", 0xF2EA},
    {"RotateRight", 0xF2F9},
    {"Route", 0xF4D7},
    {"RulerCombined", 0xF546},
    {"RulerHorizontal", 0xF547},
    {"RulerTriangle", 0x0000},
    {"RulerVertical", 0xF548},
    {"Satellite", 0xF7BF},
    {"ScaleBalanced", 0xF24E},
    {"Scissors", 0xF0C4},
    {"ScrewdriverWrench", 0xF7D9},
    {"Scribble", 0x0000},
    {"Sensor", 0x0000},
    {"Shapes", 0xF61F},
    {"ShareNodes", 0xF1E0},
    {"Shield", 0xF132},
    {"ShieldCheck", 0x0000},
    {"ShieldHalved", 0xF3ED},
    {"ShieldSlash", 0x0000},
    {"Ship", 0xF21A},
    {"Shirt", 0xF553},
    {"Sidebar", 0x0000},
    {"SidebarFlip", 0x0000},
    {"Signal", 0xF012},
    {"SignalBars", 0x0000},
    {"Sitemap", 0xF0E8},
    {"SkeletonRibs", 0x0000},
    {"SkullCrossbones", 0xF714},
    {"Slash", 0xF715},
    {"Sliders", 0xF1DE},
    {"Snowflake", 0xF2DC},
    {"Sort", 0xF0DC},
    {"SortDown", 0xF0DD},
    {"SortUp", 0xF0DE},
    {"Sparkles", 0x0000},
    {"Spinner", 0xF110},
    {"Split", 0x0000},
    {"Square", 0xF0C8},
    {"SquareCheck", 0xF14A},
    {"SquareDashed", 0x0000},
    {"SquareFull", 0xF45C},
    {"SquareInfo", 0x0000},
    {"SquareMinus", 0xF146},
    {"SquarePlus", 0xF0FE},
    {"SquareQuestion", 0x0000},
    {"SquareTerminal", 0x0000},
    {"Stamp", 0xF5BF},
    {"Star", 0xF005},
    {"StarOfLife", 0xF621},
    {"Stars", 0x0000},
    {"SteeringWheel", 0x0000},
    {"Stethoscope", 0xF0F1},
    {"Stop", 0xF04D},
    {"Stopwatch", 0xF2F2},
    {"Sun", 0xF185},
    {"SunBright", 0x0000},
    {"Swap", 0x0000},
    {"Swatchbook", 0xF5C3},
    {"Table", 0xF0CE},
    {"TableCells", 0xF00A},
    {"TableColumns", 0xF0DB},
    {"TableLayout", 0x0000},
    {"TableList", 0xF00B},
    {"Tag", 0xF02B},
    {"Tags", 0xF02C},
    {"Telescope", 0x0000},
    {"Terminal", 0xF120},
    {"ThumbsDown", 0xF165},
    {"ThumbsUp", 0xF164},
    {"Thumbtack", 0xF08D},
    {"Timer", 0x0000},
    {"Tire", 0x0000},
    {"ToggleOff", 0xF204},
    {"ToggleOn", 0xF205},
    {"Toolbox", 0xF552},
    {"TowerControl", 0x0000},
    {"Tractor", 0xF722},
    {"TrafficLight", 0xF637},
    {"Trailer", 0xE041},
    {"Transducer", 0x0000},
    {"Trash", 0xF1F8},
    {"TriangleExclamation", 0xF071},
    {"TrianglePersonDigging", 0x0000},
    {"Trophy", 0xF091},
    {"Unlock", 0xF09C},
    {"UpDownLeftRight", 0xF0B2},
    {"Upload", 0xF093},
    {"User", 0xF007},
    {"UserAstronaut", 0xF4FB},
    {"UserCheck", 0xF4FC},
    {"UserGroup", 0xF500},
    {"UserHelmetSafety", 0x0000},
    {"UserMinus", 0xF503},
    {"UserSecret", 0xF21B},
    {"Users", 0xF0C0},
    {"UsersGear", 0xF509},
    {"UsersSlash", 0xE073},
    {"UsersViewfinder", 0xE595},
    {"UtilityPole", 0x0000},
    {"VectorPolygon", 0xF5EE},
    {"VectorSquare", 0xF5EF},
    {"Vial", 0xF492},
    {"Vials", 0xF493},
    {"Video", 0xF03D},
    {"VideoDownToLine", 0x0000},
    {"VideoSlash", 0xF4E2},
    {"VolumeHigh", 0xF028},
    {"VolumeSlash", 0x0000},
    {"VolumeXmark", 0xF6A9},
    {"Wallet", 0xF555},
    {"WandMagicSparkles", 0xE2CA},
    {"WaveSine", 0x0000},
    {"WaveSquare", 0xF83E},
    {"WaveformLines", 0x0000},
    {"Webhook", 0x0000},
    {"Wifi", 0xF1EB},
    {"WifiSlash", 0x0000},
    {"WindowMinimize", 0xF2D1},
    {"WindowRestore", 0xF2D2},
    {"WineGlassCrack", 0x0000},
    {"WreathLaurel", 0x0000},
    {"Wrench", 0xF0AD},
    {"Xmark", 0xF00D},
    {"XmarkLarge", 0x0000},
};

const NamedGlyph kBrands[] = {
    {"accessibleIcon", 0xF368}, {"aws", 0xF375},    {"ccPaypal", 0xF1F4},  {"cloudflare", 0xE07D},
    {"github", 0xF09B},         {"google", 0xF1A0}, {"kaggle", 0xF5FA},    {"microsoft", 0xF3CA},
};

const QHash<QString, UIKitIcon>& table() {
  static const QHash<QString, UIKitIcon> map = [] {
    QHash<QString, UIKitIcon> m;
    for (const auto& b : kBrands) {
      m.insert(QString::fromLatin1(b.name), {QString::fromLatin1(b.name), UIKitIconFamily::brands, b.codePoint});
    }
    for (const auto& n : kNames) {
      const QString name = QString::fromLatin1(n.name);
      m.insert("light" + name, {name, UIKitIconFamily::light, n.codePoint});
      m.insert("solid" + name, {name, UIKitIconFamily::solid, n.codePoint});
    }
    return m;
  }();
  return map;
}

QString kebab(const QString& name) {
  QString out;
  for (int i = 0; i < name.size(); ++i) {
    const QChar c = name[i];
    const bool boundary = i > 0 && (c.isUpper() || (c.isDigit() && !name[i - 1].isDigit()));
    if (boundary) out += u'-';
    out += c.toLower();
  }
  return out;
}

QSvgRenderer* rendererFor(const QString& path) {
  static QHash<QString, std::shared_ptr<QSvgRenderer>> cache;
  auto it = cache.find(path);
  if (it == cache.end()) {
    auto renderer = std::make_shared<QSvgRenderer>(path);
    it = cache.insert(path, renderer->isValid() ? renderer : nullptr);
  }
  return it.value().get();
}

QImage renderSvg(const QString& path, const QSize& logical, std::optional<QRgb> color, double dpr) {
  const QSize px(qMax(1, qRound(logical.width() * dpr)), qMax(1, qRound(logical.height() * dpr)));
  QImage image(px, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  image.setDevicePixelRatio(dpr);
  QSvgRenderer* renderer = rendererFor(path);
  if (!renderer) return image;
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QSizeF def = renderer->defaultSize().isEmpty() ? QSizeF(logical) : QSizeF(renderer->defaultSize());
  const QSizeF fit = def.scaled(QSizeF(logical), Qt::KeepAspectRatio);
  renderer->render(&p, QRectF(QPointF((logical.width() - fit.width()) / 2,
                                      (logical.height() - fit.height()) / 2),
                              fit));
  if (color) {
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(QRectF(QPointF(0, 0), QSizeF(logical)), QColor::fromRgba(*color));
  }
  return image;
}

}  // namespace

UIKitIcon UIKitIcon::fromCodePoint(char32_t codePoint, UIKitIconFamily family) {
  for (const auto& n : kNames) {
    if (n.codePoint == codePoint) return {QString::fromLatin1(n.name), family, codePoint};
  }
  return {QString(), family, codePoint};
}

QString UIKitIcon::assetPath() const {
  const QString path = QStringLiteral(":/ostrel_ui_kit/assets/icons/%1.svg").arg(kebab(name));
  if (!name.isEmpty() && QFile::exists(path)) return path;
  return QStringLiteral(":/ostrel_ui_kit/assets/icons/image-slash.svg");
}

UIKitIcon UIKitIconFromString::get(const std::optional<QString>& name) {
  if (!name) return defaultIcon();
  const auto& map = table();
  auto it = map.constFind(*name);
  return it == map.constEnd() ? defaultIcon() : it.value();
}

UIKitIcon UIKitIconFromString::getLight(const std::optional<QString>& name) {
  if (!name) return defaultIcon();
  QString n = *name;
  return get(n.replace(QStringLiteral("solid"), QStringLiteral("light")));
}

UIKitIcon UIKitIconFromString::getSolid(const std::optional<QString>& name) {
  if (!name) return {QStringLiteral("ImageSlash"), UIKitIconFamily::solid, 0xE1B7};
  QString n = *name;
  return get(n.replace(QStringLiteral("light"), QStringLiteral("solid")));
}

int UIKitIconFromString::keyCount() { return static_cast<int>(table().size()); }

QImage renderUIKitIcon(const UIKitIcon& icon, const QSize& size, QRgb color, double dpr) {
  return renderSvg(icon.assetPath(), size, color, dpr);
}

void paintUIKitIcon(QPainter& painter, const QRectF& rect, const UIKitIcon& icon, QRgb color) {
  const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const QSize size(qMax(1, qRound(rect.width())), qMax(1, qRound(rect.height())));
  // Icons are small and drawn often: keep the last few renderings.
  static QHash<QString, QImage> cache;
  const QString key = QStringLiteral("%1|%2|%3x%4|%5|%6")
                          .arg(icon.name)
                          .arg(int(icon.family))
                          .arg(size.width())
                          .arg(size.height())
                          .arg(color, 8, 16)
                          .arg(dpr);
  auto it = cache.find(key);
  if (it == cache.end()) {
    if (cache.size() > 512) cache.clear();
    it = cache.insert(key, renderUIKitIcon(icon, size, color, dpr));
  }
  painter.drawImage(QRectF(rect.topLeft(), QSizeF(size)), it.value());
}

QImage getUIKitShape(const QString& assetName, std::optional<QRgb> color, double height, double dpr) {
  const QString path = QStringLiteral(":/ostrel_ui_kit/") + assetName;
  QSvgRenderer* renderer = rendererFor(path);
  QSize logical(qMax(1, qRound(height)), qMax(1, qRound(height)));
  if (renderer && !renderer->defaultSize().isEmpty() && height > 0) {
    const QSizeF def = renderer->defaultSize();
    logical = QSize(qMax(1, qRound(def.width() * height / def.height())), qMax(1, qRound(height)));
  }
  return renderSvg(path, logical, color, dpr);
}

}  // namespace ostrel_ui_kit

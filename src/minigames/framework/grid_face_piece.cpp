// The grid games' shared pieces: the two-faced piece, the line commands and required cells read from text,
// the dealt piece types, the texture lists and the new piece's set-up.
#include "minigames/framework/grid_face_piece.h"

#include "core/string_utils.h"
#include "game/board_kit/board_random.h"
#include "gfx/gfx_image_2d.h"

#include <cmath>

namespace Tovik {

namespace GridFacePiece {

// On failure out keeps the value it had, because the number is parsed into a local first.
bool ReadNumber(const std::string& text, int32_t& out)
{
    int value = 0;
    // Empty text is turned away before ParseInt is called, so a command such as "h::1" fails at
    // its index.
    if (text.empty() || !ParseInt(text.c_str(), text.size(), value))
        return false;
    out = value;
    return true;
}

} // namespace GridFacePiece

const char kGridPieceImageFilter[] =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image (*.zullimage);;All "
    "files (*.*)";

bool SplitLineCommand(const std::string& text, bool& vertical, int32_t& index, std::string& third)
{
    std::vector<std::string> parts;
    SplitByChar(parts, ':', text);
    int32_t read = 0;
    // The size test comes first, so the parts are indexed only once three are known to exist. The
    // outputs are written after every check has passed.
    if (parts.size() < 3 || (parts[0] != "h" && parts[0] != "v") ||
        !GridFacePiece::ReadNumber(parts[1], read))
        return false;
    vertical = parts[0] == "v";
    index = read;
    third = parts[2];
    return true;
}

// The move is filled in a local and copied out whole, so a bad direction cannot leave a half-read
// move behind. "v:2:1" gives a column, index 2, direction 1; the direction is not clamped here.
bool ReadLineCommand(const std::string& text, SPortalMove& move)
{
    SPortalMove read;
    std::string direction;
    if (!SplitLineCommand(text, read.vertical, read.index, direction) ||
        !GridFacePiece::ReadNumber(direction, read.direction))
        return false;
    move = read;
    return true;
}

std::vector<int> DealPieceTypes(int count, int textureCount)
{
    std::vector<int> types;
    // Five pieces and three textures start as 0, 1, 2 and two random types. With no textures every
    // type is 0, and no remainder by zero is asked for.
    for (int k = 0; k < count; ++k)
        types.push_back(k < textureCount ? k : (textureCount > 0 ? BoardRandomRemainder(textureCount) : 0));
    // The first left entries are those not yet drawn. From 0, 1, 2 the picks 1, 0, 0 give 0, 2, 1,
    // then 2, 1, 0, then 1, 0, 2.
    for (int left = count; left >= 1; --left) {
        const int pick = BoardRandomRemainder(left);
        const int type = types[size_t(pick)];
        types.erase(types.begin() + pick);
        types.push_back(type);
    }
    return types;
}

int TextureIndexIn(const std::vector<std::string>& textures, const std::string& name)
{
    auto found = std::find(textures.begin(), textures.end(), name);
    return found == textures.end() ? 0 : int(found - textures.begin());
}

STextureRect PieceFaceRect(const STextureRect& whole, bool twoFaces, int side)
{
    STextureRect rect = whole;
    if (twoFaces) {
        const float half = (rect.right - rect.left) * 0.5f;
        // The old left edge is kept because rect.left is overwritten before the right edge is
        // worked out. A rectangle from 0.2 to 0.6 gives side 1 the part from 0.4 to 0.6.
        const float left = rect.left;
        rect.left = left + half * float(side);
        rect.right = left + half * float(side + 1);
    }
    return rect;
}

std::vector<SRequiredPosition> ReadRequiredPositions(const std::vector<std::string>& entries)
{
    std::vector<SRequiredPosition> out;
    for (const std::string& entry : entries) {
        std::vector<std::string> parts;
        SplitByChar(parts, ':', entry);
        // A fresh position for each entry keeps numbers from a rejected entry out of the next one.
        SRequiredPosition position;
        if (parts.size() == 3 && GridFacePiece::ReadNumber(parts[0], position.x) &&
            GridFacePiece::ReadNumber(parts[1], position.y) &&
            GridFacePiece::ReadNumber(parts[2], position.type))
            out.push_back(position);
    }
    return out;
}

int32_t ClampLineDirection(int32_t direction)
{
    return direction < -1 ? -1 : direction > 1 ? 1 : direction;
}

int RandomTextureIndexIn(const std::vector<std::string>& textures)
{
    return textures.empty() ? 0 : BoardRandomRemainder(int(textures.size()));
}

// For an empty list the index 0 that RandomTextureIndexIn answers becomes an empty name here.
std::string TextureAtIndex(const std::vector<std::string>& textures, int index)
{
    return index >= 0 && size_t(index) < textures.size() ? textures[size_t(index)] : std::string();
}

void SetUpGridPiece(CGridFacePiece& piece, int column, int row, bool gfxChanges, const vec2& size, int type,
                    const std::string& texture, const color& tint, bool visible)
{
    piece.m_GridX = column;
    piece.m_GridY = row;
    // This must be set before SetTextureName, which calls SetSide(0) and so cuts the image's
    // rectangle by this flag.
    piece.m_GfxChanges = gfxChanges;
    piece.SetWidth(size.x);
    piece.SetHeight(size.y);
    piece.m_Type = type;
    piece.SetTextureName(texture);
    piece.SetNoInput(true);
    piece.SetColor(tint);
    piece.SetVisible(visible);
}

// ---- CGridFacePiece ---------------------------------------------------------------------------------------

CGridFacePiece::CGridFacePiece() = default;
CGridFacePiece::~CGridFacePiece() = default;

void CGridFacePiece::PlaceAt(const vec2& point)
{
    m_target = point;
    SetPosition(point);
    m_moving = false;
    m_arrived = true;
}

// Only the goal is recorded; StepMove does the moving from wherever the piece stands, so a glide
// can be redirected midway.
void CGridFacePiece::GlideTo(const vec2& point, float speed)
{
    m_target = point;
    m_speed = speed;
    m_moving = true;
    m_arrived = false;
}

void CGridFacePiece::StepMove(float seconds)
{
    if (!m_moving)
        return;
    const float step = m_speed * seconds;
    const vec2 at = GetPosition();
    const vec2 left = m_target - at;
    const float distance = std::sqrt(left.x * left.x + left.y * left.y);
    // This also catches a distance of 0, so for a step of zero or more the division below never
    // divides by zero. LandGridMoves relies on it too, passing a huge time to land a glide in one
    // call.
    if (step >= distance) {
        PlaceAt(m_target);
        return;
    }
    m_arrived = false;
    // At speed 200 a frame of 0.02 seconds is a step of 4; with 100 left, the piece covers 4/100
    // of the remaining vector.
    SetPosition(at + left * (step / distance));
}

void CGridFacePiece::Update(float dt)
{
    CPanel::Update(dt);
    StepMove(dt);
}

void LayGridPiece(CGridFacePiece& piece, const vec2& size, const vec2& grid, const vec2& at)
{
    piece.SetWidth(size.x);
    piece.SetHeight(size.y);
    piece.m_GridW = grid.x;
    piece.m_GridH = grid.y;
    // PlaceAt also cancels a glide still running.
    piece.PlaceAt(at);
}

STextureRect CGridFacePiece::GetTextureRect() const
{
    return PieceFaceRect(CPanel::GetTextureRect(), m_GfxChanges, m_side);
}

void CGridFacePiece::SetSide(int side)
{
    // The side is stored first because GetTextureRect reads it. Without an image only the side is
    // remembered.
    m_side = side;
    const STextureRect rect = GetTextureRect();
    if (m_Image)
        m_Image->SetUVRect(rect.left, rect.top, rect.right, rect.bottom);
}

void CGridFacePiece::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CPanel::SetHierarchy(hierarchy);
    SetHidden(true);
}

void CGridFacePiece::PostLoad()
{
    CPanel::PostLoad();
    // Changing m_GfxChanges alone does not touch the image, so the rectangle is applied again once
    // the base class has loaded.
    SetSide(m_side);
}

void CGridFacePiece::SetTextureName(const std::string& name)
{
    CPanel::SetTextureName(name);
    // A piece that showed its second face loses it here, until SetSide(1) is called again, as
    // RequiredCellsHold does.
    SetSide(0);
}

} // namespace Tovik

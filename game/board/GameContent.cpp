/*
 * Builds the puzzle grid and connects three parties: the cells' pointer events, the rules in
 * RouteBoard, and the cells' images. OnCreateUI picks the level, and the first OnOpenUI builds the
 * cells from that level's codes. From then on a pointer event is turned into a cell index and
 * handed to `board_`, which calls back into Repaint for changed cells and into Passed at the end.
 * The per-cell lists and `painted_` share one index, the cell's number in the level line, and must
 * stay equally long.
 */
#include "game/board/GameContent.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "game/board/BoardShell.h"
#include "game/board/ItemDrags.h"
#include "game/board/LevelChoice.h"
#include "game/level/BoardSize.h"
#include "game/level/Map.h"
#include "shell/DataManager.h"
#include "shell/DataPath.h"
#include "shell/NumberText.h"

// `board_` is left out on purpose: its listeners capture the `this` of the board that built it, so
// a copied one would repaint the original's cells. `built_` starts false, so the copy builds its
// own grid when opened.
GameContent::GameContent(const GameContent& other)
    : UIBase(other), item(other.item), pipeArea(other.pipeArea), gr(other.gr), gd(other.gd) {}

void GameContent::OnCreateUI() {
    auto atlas = engine::Resources::Load<engine::SpriteAtlas>(DataPath::PipeAtlas);
    if (atlas) {
        spriteAtlas = atlas.shared();
    } else {
        engine::Log::Error("GameContent: the pipe atlas \"" + DataPath::PipeAtlas +
                           "\" cannot be loaded: " + atlas.error());
    }
    // Runs even when the atlas failed to load, because BuildGrid needs `level_` in any case.
    ChooseLevel();
}

void GameContent::ChooseLevel() {
    const double unlocked = DataManager::Instance().playerData.UnlockHightestLevel;
    level_ = LevelChoice::Choose(unlocked, Map::listObjectMap.size());
    BoardShell::Current().SetCurLevel(level_);
}

void GameContent::OnOpenUI() {
    // A board plays one level: showing it again keeps the grid it has.
    if (built_) {
        return;
    }
    // `built_` becomes true only once the level's line is found, so a board whose level was
    // missing tries again at its next opening.
    BuildGrid();
}

void GameContent::Start() {
    // Cells made while the screen's own tree was being activated can miss that activation (their
    // parent was not active yet when they were made); activating them again brings them in.
    for (const engine::Ref<engine::GameObject>& ref : list_pipe) {
        engine::GameObject* go = ref.get();
        // Leaves alone cells that are already live and cells that were switched off themselves.
        // The switch off and on below is for cells whose own flag is on while the hierarchy does
        // not count them as active.
        if (go == nullptr || go->activeInHierarchy() || !go->activeSelf()) {
            continue;
        }
        engine::Transform* parent = go->transform()->parent();
        // Under a parent that is still inactive the switch would achieve nothing, so such a cell
        // is left as it is.
        if (parent == nullptr || parent->gameObject()->activeInHierarchy()) {
            go->SetActive(false);
            go->SetActive(true);
        }
    }
}

// May return null; BuildGrid checks the result.
engine::GameObject* GameContent::MakeCell(engine::Transform* parent) {
    if (PipeAttribute* tpl = item.get()) {
        return engine::Object::Instantiate(tpl->gameObject(), parent);
    }
    return engine::Object::Instantiate(kCellTemplatePath, parent);
}

void GameContent::BuildGrid() {
    const ObjectMap* line = LevelChoice::Line(Map::listObjectMap, level_);
    if (line == nullptr) {
        engine::Log::Error("GameContent: " + LevelChoice::WhyMissing(Map::listObjectMap, level_) +
                           "; the board stays empty");
        return;
    }
    // Set before any cell is made, so a template that yields no PipeAttribute is not tried again
    // at the next opening.
    built_ = true;
    const int cells = static_cast<int>(line->listMap.size());
    createNumber = cells;
    const BoardSize size = BoardSize::ForCellCount(cells);
    if (engine::GridLayoutGroup* layout = gd.get()) {
        layout->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
        layout->SetConstraintCount(size.columns);
    }
    if (engine::RectTransform* rect = gr.get()) {
        rect->SetLocalScale({size.scale, size.scale, 1.0f});
    }

    blockList.clear();
    list_pipe.clear();
    list_pipe_img.clear();
    list_inner_img.clear();
    // Without a pipe area the cells become direct children of this screen.
    engine::Transform* parent = pipeArea ? pipeArea->transform() : transform();
    engine::Ref<GameContent> self(this);
    for (int i = 0; i < cells; ++i) {
        engine::GameObject* go = MakeCell(parent);
        PipeAttribute* cell = go != nullptr ? go->GetComponent<PipeAttribute>() : nullptr;
        if (cell == nullptr) {
            engine::Log::Error(
                "GameContent: the cell template makes no PipeAttribute; the board stays empty");
            if (go != nullptr) {
                engine::Object::Destroy(go);
            }
            // One bad cell undoes the whole grid: the cells made so far are destroyed and the four
            // lists emptied together, so that no index refers to half a board.
            for (const engine::Ref<engine::GameObject>& made : list_pipe) {
                engine::Object::Destroy(made.get());
            }
            blockList.clear();
            list_pipe.clear();
            list_pipe_img.clear();
            list_inner_img.clear();
            return;
        }
        go->SetName(std::to_string(i));
        go->SetActive(true);
        cell->FindImages();
        if (ItemDrags* drags = go->GetComponent<ItemDrags>()) {
            // The board may be gone while its cells still take events in the same frame.
            drags->pointerEventDataDown = [self](engine::PointerEventData& e) {
                if (GameContent* board = self.get()) {
                    board->OnPointerDown(e);
                }
            };
            // SetDrag is used rather than assigning the callback because it also sets `isNomove`.
            // Without that, ItemDrags would move the cell along with the pointer and never call
            // this handler.
            drags->SetDrag([self](engine::PointerEventData& e) {
                if (GameContent* board = self.get()) {
                    board->OnDrag(e);
                }
            });
            drags->pointerEventDataUp = [self](engine::PointerEventData& e) {
                if (GameContent* board = self.get()) {
                    board->OnPointerUp(e);
                }
            };
        }
        // The four lists grow together, so entry i in each of them belongs to cell i.
        list_pipe_img.push_back(cell->imgBg);
        list_inner_img.push_back(cell->imgPipe);
        list_pipe.push_back(go);
        blockList.push_back(cell);
    }

    for (int i = 0; i < cells; ++i) {
        PipeAttribute& cell = *blockList[static_cast<std::size_t>(i)];
        // CellIndexOf later relies on `indexid` being the cell's place in `blockList`. Row and
        // column follow from it: with 5 columns, cell 7 is in row 1 (7 / 5), column 2 (7 % 5).
        cell.indexid = i;
        cell.row = i / size.columns;
        cell.col = i % size.columns;
    }

    board_.Build(line->listMap, size.columns);
    // Must have one entry per cell before the cell listener is set, because Repaint indexes it
    // without a check of its own.
    painted_.assign(static_cast<std::size_t>(cells), CellLook{});
    board_.SetPositionSource([this](int cell) -> engine::Vector2 {
        if (engine::GameObject* go = list_pipe[static_cast<std::size_t>(cell)].get()) {
            return go->transform()->position().xy();
        }
        // Used when the cell's object is gone: the grid position stands in for the world position,
        // with rows counting downwards, so row 2, column 3 gives (3, -2).
        const GridPos pos = board_.PositionOf(cell);
        return {static_cast<float>(pos.col), static_cast<float>(-pos.row)};
    });
    board_.SetCellListener([this](int cell) { Repaint(cell); });
    board_.SetPassListener([this] { Passed(); });
    CreatList(line->listMap);

    // The template is hidden last, after the clones were made and switched on, so hiding it does
    // not touch them.
    if (PipeAttribute* tpl = item.get()) {
        tpl->gameObject()->SetActive(false);
    }
}

void GameContent::CreatList(const std::vector<int>& targetList) {
    // Takes the shorter length, so a list that does not match the grid marks only the cells both
    // have.
    const std::size_t n = std::min(targetList.size(), blockList.size());
    for (std::size_t i = 0; i < n; ++i) {
        PipeAttribute* cell = blockList[i].get();
        if (cell == nullptr) {
            continue;
        }
        const int f = targetList[i];
        // Every code is stored, but only route colours go on to get an endpoint marker.
        cell->color = static_cast<ItemType>(f);
        if (!IsRouteColour(f)) {
            continue;
        }
        engine::Transform* point = cell->transform()->GetChild(PipeAttribute::kPointChildIndex);
        engine::Image* marker = point != nullptr ? point->GetComponent<engine::Image>() : nullptr;
        if (marker != nullptr) {
            marker->SetSprite(PipeAttribute::ColourSprite(spriteAtlas.get(), f, "_init"));
            marker->SetAlpha(1.0f);
        }
    }
}

void GameContent::GetLinkTarget(int color) {
    list_target.clear();
    list_otherTarget.clear();
    for (int colour = kFirstColour; colour <= kLastColour; ++colour) {
        for (int cell : board_.Endpoints(colour)) {
            // A negative index turns into a huge unsigned number and fails this test too.
            if (static_cast<std::size_t>(cell) < blockList.size()) {
                (colour == color ? list_target : list_otherTarget)
                    .push_back(blockList[static_cast<std::size_t>(cell)]);
            }
        }
    }
}

// Maps an object to a cell only if it is one of this board's own cells.
int GameContent::CellIndexOf(const engine::GameObject* go) const {
    if (go == nullptr) {
        return RouteBoard::kNoCell;
    }
    const PipeAttribute* cell = go->GetComponent<PipeAttribute>();
    if (cell == nullptr) {
        return RouteBoard::kNoCell;
    }
    const int index = cell->indexid;
    // Comparing the entry itself matters: a cell of another board may also carry `indexid` 3, and
    // without the comparison it would pass for this board's cell 3.
    if (index < 0 || static_cast<std::size_t>(index) >= blockList.size() ||
        blockList[static_cast<std::size_t>(index)].get() != cell) {
        return RouteBoard::kNoCell;
    }
    return index;
}

int GameContent::TargetOf(engine::PointerEventData& pos) {
    engine::GameObject* go = pos.pointerCurrentRaycast.gameObject.get();
    const int cell = CellIndexOf(go);
    // `curTarget` follows the pointer even onto nothing, while `temp_curTarget` keeps the last
    // real cell.
    curTarget = go;
    if (cell != RouteBoard::kNoCell) {
        temp_curTarget = blockList[static_cast<std::size_t>(cell)];
    }
    return cell;
}

void GameContent::OnPointerDown(engine::PointerEventData& pos) {
    const int cell = TargetOf(pos);
    // Press comes first because it may change the current colour read below. It is also told about
    // presses beside the cells, as kNoCell.
    board_.Press(cell);
    // Any pressed cell with a colour lists that colour's endpoints, whether or not it starts a route.
    if (cell != RouteBoard::kNoCell && !board_.isPass() && board_.curColor() != 0) {
        GetLinkTarget(board_.curColor());
    }
}

void GameContent::OnDrag(engine::PointerEventData& pos) {
    // A drag over nothing at all is dropped here, while one over an object that is no cell still
    // reaches the rules as kNoCell.
    if (!board_.isCanDrag() || pos.pointerCurrentRaycast.gameObject.get() == nullptr ||
        board_.curColor() == 0) {
        return;
    }
    board_.Drag(TargetOf(pos));
}

void GameContent::OnPointerUp(engine::PointerEventData& pos) {
    (void)pos;
    board_.Release();
}

// Brings one cell's images in line with the rules. It compares the wanted look with the one last
// painted and touches only what differs: going from piece 3 in colour 2 to piece 3 in colour 5
// repaints the pipe, but leaves the background if the tint is the same.
void GameContent::Repaint(int cell) {
    if (cell < 0 || static_cast<std::size_t>(cell) >= blockList.size()) {
        return;
    }
    if (PipeAttribute* attr = blockList[static_cast<std::size_t>(cell)].get()) {
        // Stored on every call, outside the comparison, because the mark is not part of the look.
        attr->color = static_cast<ItemType>(board_.Mark(cell));
    }
    const CellLook& look = board_.Look(cell);
    CellLook& painted = painted_[static_cast<std::size_t>(cell)];
    if (look.pipeCode != painted.pipeCode || look.pipeColour != painted.pipeColour) {
        engine::Image* pipe = list_inner_img[static_cast<std::size_t>(cell)].get();
        // Piece code 0 means the cell shows no pipe.
        if (look.pipeCode == 0) {
            RemoveImg(pipe);
        } else {
            ChangeImg(look.pipeColour, pipe, look.pipeCode);
        }
    }
    if (look.tint != painted.tint) {
        ChangeBg(look.tint, list_pipe_img[static_cast<std::size_t>(cell)].get());
    }
    // Recorded last; if it were left out, the next call would compare against an outdated look and
    // could skip a needed repaint.
    painted = look;
}

void GameContent::ChangeImg(int color, engine::Image* targetImg, int type) {
    if (targetImg == nullptr) {
        return;
    }
    PipeAttribute::PaintPiece(*targetImg, spriteAtlas.get(), color, type);
    // RemoveImg leaves the image transparent, so a piece painted after it would stay invisible
    // without this.
    targetImg->SetAlpha(1.0f);
}

void GameContent::RemoveImg(engine::Image* targetImg) {
    if (targetImg == nullptr) {
        return;
    }
    targetImg->SetSprite(nullptr);
    targetImg->SetAlpha(0.0f);
}

void GameContent::ChangeBg(int color, engine::Image* targetBg) {
    if (targetBg == nullptr) {
        return;
    }
    if (color == 0) {
        targetBg->SetSprite(nullptr);
    } else if (IsRouteColour(color)) {
        targetBg->SetSprite(PipeAttribute::ColourSprite(spriteAtlas.get(), color, "_bg"));
    }
}

void GameContent::Passed() {
    // Set before the pause and the report, so anything they run already sees the board as passed.
    isPass = true;
    OnPause();
    BoardShell::Current().ReportPass(engine::Vector3{}, kPassDelay);
}

// Only switches pointer targets on; no value switches them off, and values other than 1 to 3 do
// nothing.
void GameContent::setDragArea(int type) {
    if (type == 1 || type == 2) {
        for (const engine::Ref<engine::Image>& bg : list_pipe_img) {
            if (engine::Image* image = bg.get()) {
                image->SetRaycastTarget(true);
            }
        }
    } else if (type == 3) {
        for (int cell : board_.coveredCells()) {
            if (engine::Image* image = list_pipe_img[static_cast<std::size_t>(cell)].get()) {
                image->SetRaycastTarget(true);
            }
        }
    }
}

std::string GameContent::StringListToString(const std::vector<std::string>& list) {
    std::string out;
    for (const std::string& s : list) {
        out += s;
        out += ' ';
    }
    return out;
}

std::string GameContent::TranformListToString(const std::vector<engine::Transform*>& list) {
    std::string out;
    for (const engine::Transform* t : list) {
        // A null entry adds just the space, so the number of separators still matches the number
        // of entries.
        out += t != nullptr ? t->name() : std::string();
        out += ' ';
    }
    return out;
}

std::string GameContent::TwoTranformListToString(const std::vector<std::vector<engine::Transform*>>& list) {
    std::string out;
    for (const auto& inner : list) {
        out += TranformListToString(inner);
    }
    return out;
}

// The inner lists run together without a mark between them: {{1, 2}, {3}} gives "1 2 3 ".
std::string GameContent::numListToString(const std::vector<std::vector<int>>& list) {
    std::string out;
    for (const auto& inner : list) {
        out += OnenumListToString(inner);
    }
    return out;
}

std::string GameContent::OnenumListToString(const std::vector<int>& list) {
    std::string out;
    for (int n : list) {
        out += std::to_string(n);
        out += ' ';
    }
    return out;
}

void GameContent::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    UIBase::Deserialize(fields, ctx);
    ctx.ReadCopySource(fields, "item", item);
    ctx.ReadRef(fields, "pipeArea", pipeArea);
    ctx.ReadRef(fields, "gr", gr);
    ctx.ReadRef(fields, "gd", gd);
}

void GameContent::RemapReferences(const engine::CloneMap& map) {
    UIBase::RemapReferences(map);
    // These four are the references the copy constructor takes over, and they must be pointed at
    // the clone's own objects. The cell lists need no remapping because a copy starts with them
    // empty.
    map.Remap(item);
    map.Remap(pipeArea);
    map.Remap(gr);
    map.Remap(gd);
}

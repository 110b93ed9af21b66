/*
 * Draws a level's stored solution in a grid of cells made for this pop-up. Start finds the current
 * level's line, BuildGrid makes one cell per code, and CreateLevelTips groups the cells by colour.
 * For each colour, SetPictureData orders the cells from endpoint to endpoint and SetLineData works
 * out their shapes; SetPicture then paints the result. The passes communicate through fields on
 * the cells (tipsLineNum, pipeType, pipeDir, color), so they must run in that order, after the
 * grid exists.
 */
#include "game/board/UIGameTips.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "game/board/BoardShell.h"
#include "game/board/LevelChoice.h"
#include "game/level/BoardSize.h"
#include "game/level/Map.h"
#include "game/level/PipePiece.h"
#include "game/level/PipeShape.h"
#include "shell/DataPath.h"
#include "shell/NumberText.h"
#include "shell/UIName.h"

namespace {

GridPos PosOf(const PipeAttribute& cell) {
    return {cell.row, cell.col};
}

void Show(engine::Image* image, bool shown) {
    image->gameObject()->SetActive(shown);
}

}  // namespace

UIGameTips::UIGameTips() {
    AniTime = 0.3f;
}

// Only the template references are taken over; CreateCount, blockList, blockDic and dicMap start
// from their defaults.
UIGameTips::UIGameTips(const UIGameTips& other)
    : UIBase(other), btnClose(other.btnClose), item(other.item), gr(other.gr), gd(other.gd) {}

void UIGameTips::OnCreateUI() {
    EnsureAtlas();
}

// Loads the atlas on first need and keeps it in spriteAtlas. A failed load leaves the pointer
// null, so the next caller tries again and logs again.
void UIGameTips::EnsureAtlas() {
    if (spriteAtlas) {
        return;
    }
    auto atlas = engine::Resources::Load<engine::SpriteAtlas>(DataPath::PipeAtlas);
    if (atlas) {
        spriteAtlas = atlas.shared();
    } else {
        engine::Log::Error("UIGameTips: the pipe atlas \"" + DataPath::PipeAtlas +
                           "\" cannot be loaded: " + atlas.error());
    }
}

// The close button is wired before the level lookup, so the pop-up can still be dismissed when the
// level is missing or the grid cannot be built.
void UIGameTips::Start() {
    if (engine::Button* button = btnClose.get()) {
        button->onClick().AddListener(this, [] { BoardShell::Current().DestroyScreen(UIName::UIGameTips); });
    }
    const double level = BoardShell::Current().GetCurLevel();
    const ObjectMap* line = LevelChoice::Line(Map::listObjectMap, level);
    if (line == nullptr) {
        engine::Log::Error("UIGameTips: level " + NumberToText(level) +
                           " is not in the level file; the hint shows no solution");
        return;
    }
    if (BuildGrid(*line)) {
        CreateLevelTips(*line);
    }
}

// The number of codes alone fixes the board: BoardSize derives the column count and scale from it.
// On success blockList holds exactly one cell per code, at the same index, which CreateLevelTips
// relies on to match codes to cells.
bool UIGameTips::BuildGrid(const ObjectMap& level) {
    CreateCount = static_cast<int>(level.listPath.size());
    const BoardSize size = BoardSize::ForCellCount(CreateCount);
    if (engine::GridLayoutGroup* layout = gd.get()) {
        layout->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
        layout->SetConstraintCount(size.columns);
    }
    if (engine::RectTransform* rect = gr.get()) {
        rect->SetLocalScale({size.scale, size.scale, 1.0f});
    }
    blockList.clear();
    blockDic.clear();
    engine::Transform* parent = gr ? static_cast<engine::Transform*>(gr.get()) : transform();
    for (int i = 0; i < CreateCount; ++i) {
        engine::GameObject* go = item ? engine::Object::Instantiate(item->gameObject(), parent)
                                      : engine::Object::Instantiate(kCellTemplatePath, parent);
        PipeAttribute* cell = go != nullptr ? go->GetComponent<PipeAttribute>() : nullptr;
        if (cell == nullptr) {
            engine::Log::Error("UIGameTips: the cell template makes no PipeAttribute; the hint stays empty");
            // An object without a PipeAttribute is not in blockList yet, so it is destroyed here,
            // separately from the finished cells below.
            if (go != nullptr) {
                engine::Object::Destroy(go);
            }
            for (const engine::Ref<PipeAttribute>& made : blockList) {
                if (made) {
                    engine::Object::Destroy(made->gameObject());
                }
            }
            blockList.clear();
            return false;
        }
        go->SetName(std::to_string(i));
        // A clone can take over the inactive state of its template, so each cell is switched on
        // explicitly.
        go->SetActive(true);
        cell->FindImages();
        blockList.push_back(cell);
    }
    // Indices run row by row: with 5 columns, index 7 becomes row 1, column 2. The column count
    // must be the one given to the layout, or the stored positions would disagree with what is on
    // screen and the neighbour tests would go wrong.
    for (int i = 0; i < CreateCount; ++i) {
        PipeAttribute& cell = *blockList[static_cast<std::size_t>(i)];
        cell.indexid = i;
        cell.row = i / size.columns;
        cell.col = i % size.columns;
        cell.gameObject()->SetName("Block" + std::to_string(cell.row) + "x" + std::to_string(cell.col));
        blockDic[cell.row][cell.col] = &cell;
    }
    // The template is hidden only once all the clones exist, so it does not show beside the real
    // cells.
    if (item) {
        item->gameObject()->SetActive(false);
    }
    return true;
}

// Finds the colour's list, or appends an empty one, by a linear search that keeps colours in
// first-met order. The reference points into dicMap and may dangle after another colour is added,
// so use it before the next call.
std::vector<engine::Ref<PipeAttribute>>& UIGameTips::ColourList(int colour) {
    for (auto& [c, list] : dicMap) {
        if (c == colour) {
            return list;
        }
    }
    dicMap.emplace_back(colour, std::vector<engine::Ref<PipeAttribute>>{});
    return dicMap.back().second;
}

// Redraws into the cells already built; before BuildGrid has run, blockList is empty and nothing
// is drawn.
void UIGameTips::CreateLevelTips() {
    if (const ObjectMap* line = LevelChoice::Line(Map::listObjectMap, BoardShell::Current().GetCurLevel())) {
        CreateLevelTips(*line);
    }
}

// Turns each code into cell state and a colour group. A code of 1 or more is an endpoint and is
// itself the colour; another code with a nonzero SolutionColour is a route cell, whose order along
// the route goes into tipsLineNum. Other codes leave the cell out of every group. Since dicMap is
// rebuilt from empty, repeated calls do not pile up cells.
void UIGameTips::CreateLevelTips(const ObjectMap& level) {
    dicMap.clear();
    const std::size_t n = std::min(level.listPath.size(), blockList.size());
    for (std::size_t i = 0; i < n; ++i) {
        PipeAttribute* cell = blockList[i].get();
        if (cell == nullptr) {
            continue;
        }
        const int v = level.listPath[i];
        int colour = 0;
        if (v >= 1) {
            cell->tipsLineNum = v;
            // PipeType::none marks an endpoint whose role is still undecided; SetPictureData later
            // makes it start or end.
            cell->pipeType = PipeType::none;
            colour = v;
        } else if (ObjectMap::SolutionColour(v) != 0) {
            cell->tipsLineNum = ObjectMap::SolutionOrder(v);
            cell->pipeType = PipeType::normal;
            colour = ObjectMap::SolutionColour(v);
        } else {
            continue;
        }
        std::vector<engine::Ref<PipeAttribute>>& list = ColourList(colour);
        if (std::find(list.begin(), list.end(), cell) == list.end()) {
            list.emplace_back(cell);
        }
    }
    // Every colour is shaped before any is painted, because SetPicture reads the pipeDir and color
    // that SetLineData writes.
    for (const auto& [colour, list] : dicMap) {
        SetPictureData(list, colour);
    }
    for (const auto& [colour, list] : dicMap) {
        SetPicture(list);
    }
}

// Splits the list into endpoints and route cells by pipeType, setting the markers along the way.
// It needs at least two endpoints and one route cell; with fewer, the markers stay and no line is
// made. Only the first two endpoints are used.
void UIGameTips::SetPictureData(const std::vector<engine::Ref<PipeAttribute>>& _list, int _colorIndex) {
    std::vector<engine::Ref<PipeAttribute>> ends;
    std::vector<engine::Ref<PipeAttribute>> line;
    for (const engine::Ref<PipeAttribute>& ref : _list) {
        PipeAttribute* cell = ref.get();
        if (cell == nullptr) {
            continue;
        }
        if (cell->pipeType == PipeType::none || cell->pipeType == PipeType::end) {
            ends.push_back(ref);
            // For an endpoint tipsLineNum holds the colour, so it selects the marker; route cells
            // pass 0 instead, which clears and hides theirs.
            ChangeLineHead(cell->tipsLineNum, cell->imgPoint.get());
        } else if (cell->pipeType == PipeType::normal) {
            line.push_back(ref);
            ChangeLineHead(0, cell->imgPoint.get());
        }
    }
    if (ends.size() < 2 || line.empty()) {
        // A colour without a full stored solution cannot be ordered: only its markers show.
        engine::Log::Warning("UIGameTips: colour " + std::to_string(_colorIndex) + " has " +
                             std::to_string(ends.size()) + " endpoints and " + std::to_string(line.size()) +
                             " solution cells; its route is not drawn");
        return;
    }
    // The list arrives in board order, so the route order has to be restored from tipsLineNum;
    // cells with equal numbers stay in board order.
    std::stable_sort(line.begin(), line.end(),
                     [](const engine::Ref<PipeAttribute>& a, const engine::Ref<PipeAttribute>& b) {
                         return a->tipsLineNum < b->tipsLineNum;
                     });
    // The endpoint next to the lowest-numbered route cell is the start. With endpoints at (0,0)
    // and (0,3) and a route numbered from (0,2) to (0,1), the first cell does not touch (0,0), so
    // (0,3) starts. If the first cell touches both, ends[0] wins.
    const bool firstStarts = PipeShape::AreNeighbours(PosOf(*line.front()), PosOf(*ends[0]));
    engine::Ref<PipeAttribute> start = firstStarts ? ends[0] : ends[1];
    engine::Ref<PipeAttribute> end = firstStarts ? ends[1] : ends[0];
    start->pipeType = PipeType::start;
    end->pipeType = PipeType::end;
    line.insert(line.begin(), start);
    line.push_back(end);
    SetLineData(std::move(line), _colorIndex, true);
}

// Derives each shape from the positions of the cells before and after it in the list; the first
// and last cell have only one neighbour. The list is taken by value because the retry rearranges
// it.
void UIGameTips::SetLineData(std::vector<engine::Ref<PipeAttribute>> _list_curLine, int _colorIndex,
                             bool isCanCallBack) {
    bool hadEmpty = false;
    const std::size_t n = _list_curLine.size();
    for (std::size_t i = 0; i < n; ++i) {
        PipeAttribute* cell = _list_curLine[i].get();
        if (cell == nullptr) {
            continue;
        }
        std::optional<GridPos> previous;
        std::optional<GridPos> next;
        if (i > 0 && _list_curLine[i - 1]) {
            previous = PosOf(*_list_curLine[i - 1]);
        }
        if (i + 1 < n && _list_curLine[i + 1]) {
            next = PosOf(*_list_curLine[i + 1]);
        }
        const std::string word = PipeShape::ShapeWord(previous, PosOf(*cell), next);
        if (word.empty()) {
            // Only an empty word asks for the retry. A word that names no pipe shape is logged
            // below and skipped; either way the cell keeps its earlier pipeDir and color.
            hadEmpty = true;
            continue;
        }
        const std::optional<PipeDir> dir = PipeDirFromName(word);
        if (!dir) {
            // Both neighbours on one side: a malformed line; the cell keeps its shape.
            engine::Log::Warning("UIGameTips: cell " + std::to_string(cell->indexid) + " of colour " +
                                 std::to_string(_colorIndex) + " has the shape \"" + word +
                                 "\", which is no pipe shape");
            continue;
        }
        cell->pipeDir = *dir;
        cell->color = static_cast<ItemType>(_colorIndex);
    }
    // Swaps just the two endpoints and leaves the middle order alone: [A, x, y, B] becomes [B, x,
    // y, A]. The second pass gets false for isCanCallBack, so the recursion ends after one retry
    // even if a cell still finds no shape.
    if (hadEmpty && isCanCallBack && n >= 2) {
        engine::Ref<PipeAttribute> first = _list_curLine.front();
        engine::Ref<PipeAttribute> last = _list_curLine.back();
        _list_curLine.erase(_list_curLine.begin());
        _list_curLine.pop_back();
        if (last) {
            last->pipeType = PipeType::start;
        }
        if (first) {
            first->pipeType = PipeType::end;
        }
        _list_curLine.insert(_list_curLine.begin(), last);
        _list_curLine.push_back(first);
        SetLineData(std::move(_list_curLine), _colorIndex, false);
    }
}

// Takes the tint from the cell itself, not from its group, so it depends on SetLineData having set
// color. Start and end cells use end-cap codes, others use straights and corners; a code of 0
// leaves the pipe image untouched.
void UIGameTips::SetPicture(const std::vector<engine::Ref<PipeAttribute>>& _list) {
    for (const engine::Ref<PipeAttribute>& ref : _list) {
        PipeAttribute* cell = ref.get();
        if (cell == nullptr) {
            continue;
        }
        const int colour = static_cast<int>(cell->color);
        ChangeBg(cell->imgBg.get(), colour);
        const bool isEnd = cell->pipeType == PipeType::start || cell->pipeType == PipeType::end;
        const int code = isEnd ? PipePiece::EndCode(cell->pipeDir) : PipePiece::InnerCode(cell->pipeDir);
        if (code != 0) {
            ChangeImg(cell->imgPipe.get(), colour, code);
        }
    }
}

// Colour 0 removes the sprite and hides the image. A nonzero number that is no route colour leaves
// the sprite as it was but still shows the image.
void UIGameTips::ChangeLineHead(int color, engine::Image* _image) {
    EnsureAtlas();
    if (_image == nullptr) {
        return;
    }
    if (color == 0) {
        _image->SetSprite(nullptr);
    } else if (IsRouteColour(color)) {
        _image->SetSprite(PipeAttribute::ColourSprite(spriteAtlas.get(), color, "_init"));
    }
    Show(_image, color != 0);
}

// Follows the same colour rules as ChangeLineHead, with the "_bg" sprite of the colour.
void UIGameTips::ChangeBg(engine::Image* targetBg, int color) {
    EnsureAtlas();
    if (targetBg == nullptr) {
        return;
    }
    if (color == 0) {
        targetBg->SetSprite(nullptr);
    } else if (IsRouteColour(color)) {
        targetBg->SetSprite(PipeAttribute::ColourSprite(spriteAtlas.get(), color, "_bg"));
    }
    Show(targetBg, color != 0);
}

// Here `type` is the piece code from PipePiece; the sprite is painted first and visibility then
// depends on the colour alone.
void UIGameTips::ChangeImg(engine::Image* _image, int color, int type) {
    EnsureAtlas();
    if (_image == nullptr) {
        return;
    }
    PipeAttribute::PaintPiece(*_image, spriteAtlas.get(), color, type);
    Show(_image, color != 0);
}

// Since tipsLineNum is a colour on endpoints and an order number on route cells, `number` can
// match either kind. Null entries are skipped and an empty list gives false.
bool UIGameTips::CheckHadStart(const std::vector<engine::Ref<PipeAttribute>>& listPath, int number) {
    return std::any_of(listPath.begin(), listPath.end(), [number](const engine::Ref<PipeAttribute>& cell) {
        return cell && cell->tipsLineNum == number;
    });
}

void UIGameTips::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    UIBase::Deserialize(fields, ctx);
    ctx.ReadRef(fields, "btnClose", btnClose);
    ctx.ReadCopySource(fields, "item", item);
    ctx.ReadRef(fields, "gr", gr);
    ctx.ReadRef(fields, "gd", gd);
}

// Only references read from the template are remapped; the cell lists are filled later by
// BuildGrid.
void UIGameTips::RemapReferences(const engine::CloneMap& map) {
    UIBase::RemapReferences(map);
    map.Remap(btnClose);
    map.Remap(item);
    map.Remap(gr);
    map.Remap(gd);
}

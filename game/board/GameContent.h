#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/board/PipeAttribute.h"
#include "game/board/RouteBoard.h"
#include "shell/UIBase.h"

// The puzzle board, a screen component of the in-game screen. At creation it chooses the level;
// when first shown it builds one cell per code of the level's line, lays the grid out by the
// board-size table and hands every cell's pointer events to the route rules (RouteBoard). When
// every cell belongs to a finished route it stops taking input and reports the pass.
//
// Template fields (besides the screen base's): "item" (the cell template, a PipeAttribute of
// the same template; when left out the cells are made from kCellTemplatePath), "pipeArea" (the
// grid layout the cells are made in), "gr" (the rectangle scaled by board size), "gd" (the grid
// layout whose column count is set by board size).
class GameContent : public UIBase {
public:
    static inline const std::string kCellTemplatePath = "Prefabs/Game/PipeItem";
    // Seconds between the pass and the level-pass pop-up.
    static constexpr float kPassDelay = 1.0f;

    GameContent() = default;
    // A copy is a fresh board over the same template references: the cells, routes and pointer
    // handlers belong to the original.
    GameContent(const GameContent& other);

    void OnCreateUI() override;
    void OnOpenUI() override;
    void OnCloseUI() override {}

    // Pointer handlers given to every cell; each uses the object under the pointer.
    void OnPointerDown(engine::PointerEventData& pos);
    void OnDrag(engine::PointerEventData& pos);
    void OnPointerUp(engine::PointerEventData& pos);

    // Paints piece `type` of `color` on a pipe image, fully opaque at once; a code outside 1..10
    // only makes the image opaque.
    void ChangeImg(int color, engine::Image* targetImg, int type);
    // Clears the image's sprite and makes it transparent at once.
    void RemoveImg(engine::Image* targetImg);
    // Colour 0 clears the tint; 1..10 set the colour's "_bg" sprite; other values change nothing.
    void ChangeBg(int color, engine::Image* targetBg);
    // Marks the endpoints of the level's codes on the cells.
    void CreatList(const std::vector<int>& targetList);
    // Fills list_target with the endpoints of `curColor` and list_otherTarget with the others'.
    void GetLinkTarget(int curColor);

    // Operations no screen calls: nothing; cell backgrounds as pointer targets (1 and 2: every
    // cell's, 3: the finished routes' cells); texts of lists, each item followed by a space.
    void IsLevelPass() {}
    void setDragArea(int type);
    static std::string StringListToString(const std::vector<std::string>& list);
    static std::string TranformListToString(const std::vector<engine::Transform*>& list);
    static std::string TwoTranformListToString(const std::vector<std::vector<engine::Transform*>>& list);
    static std::string numListToString(const std::vector<std::vector<int>>& list);
    static std::string OnenumListToString(const std::vector<int>& list);

    // The route rules and their state (the route being drawn, finished routes, pass).
    const RouteBoard& board() const { return board_; }
    // The level this board plays (also handed to the shell as its current level).
    double level() const { return level_; }
    // Whether the grid has been built.
    bool isBuilt() const { return built_; }
    // Index of the board's cell on that object, or RouteBoard::kNoCell.
    int CellIndexOf(const engine::GameObject* go) const;

    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

    double createNumber = RouteBoard::kUnbuiltCellCount;
    engine::Ref<PipeAttribute> item;
    engine::Ref<engine::GridLayoutGroup> pipeArea;
    bool isPass = false;
    engine::Ref<engine::RectTransform> gr;
    engine::Ref<engine::GridLayoutGroup> gd;
    std::vector<engine::Ref<engine::GameObject>> list_pipe;
    std::vector<engine::Ref<engine::Image>> list_pipe_img;
    std::vector<engine::Ref<engine::Image>> list_inner_img;
    std::vector<engine::Ref<PipeAttribute>> list_target;
    std::vector<engine::Ref<PipeAttribute>> list_otherTarget;
    std::vector<engine::Ref<PipeAttribute>> blockList;
    engine::Ref<engine::GameObject> curTarget;
    engine::Ref<PipeAttribute> temp_curTarget;

protected:
    void Start() override;

private:
    void ChooseLevel();
    void BuildGrid();
    engine::GameObject* MakeCell(engine::Transform* parent);
    void Repaint(int cell);
    void Passed();
    // Records what the pointer is over; the cell index or RouteBoard::kNoCell.
    int TargetOf(engine::PointerEventData& pos);

    RouteBoard board_;
    std::vector<CellLook> painted_;
    double level_ = 0;
    bool built_ = false;
};

#pragma once

#include <map>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/board/PipeAttribute.h"
#include "game/level/ObjectMap.h"
#include "shell/UIBase.h"

// The hint pop-up: a grid the size of the board showing the level's stored solution, every
// colour's endpoints with their markers and every solution route with its tints and pipes. Its
// one button destroys it; each hint builds it anew.
//
// Template fields (besides the screen base's): "btnClose" (button), "item" (the cell template,
// a PipeAttribute of the same template; when left out the cells are made from
// kCellTemplatePath), "gr" (the grid's rectangle and the cells' parent), "gd" (its grid layout).
class UIGameTips : public UIBase {
public:
    static inline const std::string kCellTemplatePath = "Prefabs/Game/PipeItem";

    UIGameTips();
    // A copy builds its own grid: the cells of the original are not shared.
    UIGameTips(const UIGameTips& other);

    void OnCreateUI() override;
    void OnOpenUI() override {}
    void OnCloseUI() override {}

    // Sorts the level's codes into dicMap and draws every colour.
    void CreateLevelTips();
    void CreateLevelTips(const ObjectMap& level);
    // Orders one colour's cells into a line from start to end and shapes it.
    void SetPictureData(const std::vector<engine::Ref<PipeAttribute>>& _list, int _colorIndex);
    // Gives every cell of the line its shape and colour; with isCanCallBack one retry with the
    // line's ends swapped when a cell found no shape.
    void SetLineData(std::vector<engine::Ref<PipeAttribute>> _list_curLine, int _colorIndex,
                     bool isCanCallBack);
    // Paints one colour's cells: tints and pipe pieces.
    void SetPicture(const std::vector<engine::Ref<PipeAttribute>>& _list);
    void ChangeLineHead(int color, engine::Image* _image);
    void ChangeBg(engine::Image* targetBg, int color);
    void ChangeImg(engine::Image* _image, int color, int type);
    // Whether a cell of the list has tipsLineNum `number`.
    static bool CheckHadStart(const std::vector<engine::Ref<PipeAttribute>>& listPath, int number);

    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

    engine::Ref<engine::Button> btnClose;
    engine::Ref<PipeAttribute> item;
    int CreateCount = 0;
    engine::Ref<engine::RectTransform> gr;
    engine::Ref<engine::GridLayoutGroup> gd;
    std::vector<engine::Ref<PipeAttribute>> blockList;
    std::map<int, std::map<int, engine::Ref<PipeAttribute>>> blockDic;
    // Each colour with its endpoints and solution cells in index order, colours in the order
    // they were first met.
    std::vector<std::pair<int, std::vector<engine::Ref<PipeAttribute>>>> dicMap;

protected:
    void Start() override;

private:
    // Builds the grid for a level line; false (and logged) when the cells cannot be made.
    bool BuildGrid(const ObjectMap& level);
    void EnsureAtlas();
    std::vector<engine::Ref<PipeAttribute>>& ColourList(int colour);
};

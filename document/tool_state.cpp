#include "document/tool_state.h"

StrokeTool ToolState::strokeTool(std::span<const RgbColor> pencilColours, RgbColor canvasColour) const
{
    StrokeTool tool;
    tool.eraser = activeEraser;
    tool.penSize = penSize;
    tool.pressure = pressure;
    tool.paper = paper;
    if (activeEraser)
        tool.colour = canvasColour;
    else if (activePencil >= 0 && static_cast<size_t>(activePencil) < pencilColours.size())
        tool.colour = pencilColours[static_cast<size_t>(activePencil)];
    else
        tool.colour = 0xFFFFFF;
    return tool;
}

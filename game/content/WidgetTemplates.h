#pragma once
// Templates of the self-running UI widgets: the two button ripples and the snowflake of the winter
// backdrops.
namespace qv {

/// Resource path of the snowflake template (a UI image the snowfall takes from the pool).
inline constexpr const char* SNOWFLAKE_PREFAB = "Prefabs/Effect/Snowflake";

/// Registers the ripple and snowflake templates with the current engine.
void RegisterWidgetTemplates();

}  // namespace qv

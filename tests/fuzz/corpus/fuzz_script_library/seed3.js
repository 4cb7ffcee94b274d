function f() { var s = "x"; for (;;) s += s; }
function g() { return { toString: function () { return "t"; } }; }

var c = 0;
function f() { throw new Error("x" + (++c)); }
function g() { for (;;) {} }

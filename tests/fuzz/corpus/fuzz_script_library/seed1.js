function f(a, b) { return a + b + this.text; }
function g(n) { return [n, 2, null]; }

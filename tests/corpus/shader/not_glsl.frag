This is not a shader at all.
{ ( [ 
